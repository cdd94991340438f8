#pragma once

#include <QString>

#include <cstdint>

namespace tulvex {

inline const QString APP_VERSION = QStringLiteral("Tulvex v2.1");
inline const QString APP_ICON_FILE = QStringLiteral("favicon.ico");
inline const QString TEMPLATE_FILE = QStringLiteral("my_custom_form_template.html");

// Upload limit of the state's e-District portal: 95 KiB.
inline constexpr std::int64_t MAX_OUTPUT_SIZE_BYTES = 95 * 1024;

// Vendor contact details shown in the About window. These are placeholders: the vendor who
// installs the program for an operator puts in their own.
inline const QString OFFICIAL_WEBSITE_URL = QStringLiteral("https://www.example.com/tulvex");
inline const QString OFFICIAL_WEBSITE_NAME = QStringLiteral("www.example.com");
inline const QString SUPPORT_PHONE = QStringLiteral("+91 99999 00000");
inline const QString SUPPORT_WHATSAPP = QStringLiteral("https://wa.me/919999900000");
inline const QString DEVELOPER_NAME = QStringLiteral("Your Vendor Name");
inline const QString SUPPORT_EMAIL = QStringLiteral("support@example.com");
inline const QString CENTER_LOCATION = QStringLiteral("Service Centre Address, District, Uttar Pradesh");
inline const QString BRAND_NAME = QStringLiteral("Morvane / Quorlith Automations");

}  // namespace tulvex
