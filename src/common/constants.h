#pragma once

#include <QString>

#include <cstdint>

#include "common/build_info.h"

namespace tulvex {

inline const QString APP_VERSION = QStringLiteral("Tulvex v") + build_info::kShortVersion;
inline const QString APP_ICON_FILE = QStringLiteral("favicon.ico");
inline const QString TEMPLATE_FILE = QStringLiteral("my_custom_form_template.html");

// Upload limit of the state's e-District portal: 95 KiB.
inline constexpr std::int64_t MAX_OUTPUT_SIZE_BYTES = 95 * 1024;

// Vendor contact details shown in the About window, set at build time (cmake/build_info.cmake).
inline const QString OFFICIAL_WEBSITE_URL = build_info::kVendorWebsiteUrl;
inline const QString OFFICIAL_WEBSITE_NAME = build_info::kVendorWebsiteName;
inline const QString SUPPORT_PHONE = build_info::kVendorPhone;
inline const QString SUPPORT_WHATSAPP = build_info::kVendorWhatsappUrl;
inline const QString DEVELOPER_NAME = build_info::kVendorName;
inline const QString SUPPORT_EMAIL = build_info::kVendorEmail;
inline const QString CENTER_LOCATION = build_info::kVendorLocation;
inline const QString BRAND_NAME = build_info::kVendorBrand;

}  // namespace tulvex
