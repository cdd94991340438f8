/*
 * Builds settings and history documents for the store tests. Settings pass through their own file
 * bytes and back into JSON, so comparisons see what would be written to disk. The content
 * functions each give two clearly different versions, chosen by first.
 */
#include "support/store_contents.h"

#include "store/history_store.h"

namespace tulvex::testing {

store::Json settings_json(const store::Settings& settings)
{
    // Bytes that do not parse become a null document, which a comparison then shows as a
    // difference.
    return store::parse_json(settings.file_bytes()).value_or(store::Json());
}

store::Json default_settings_json(const QString& cert_dir, const QString& sign_dir)
{
    return settings_json(store::Settings(cert_dir, sign_dir));
}

store::Json load_settings_json(const QString& cert_dir, const QString& sign_dir, const QString& file)
{
    return settings_json(store::Settings::load(cert_dir, sign_dir, file));
}

store::Json settings_content(bool first)
{
    store::Json settings = default_settings_json(QStringLiteral("/home/op/Desktop/certificates"),
                                                 QStringLiteral("/home/op/Desktop/certificates/sign"));
    store::Json last = store::Json::object();
    // The second name is 3000 letters long, so the two versions differ greatly in size as well as
    // in content.
    last["name"] = first ? "सीता देवी" : std::string(3000, 'x');
    last["date"] = first ? "05-03-2026" : "06-03-2026";
    settings["last_values"] = last;
    settings["scanner_dpi"] = first ? "300" : "600";
    return settings;
}

store::Json history_content(bool first)
{
    store::Json list = store::Json::array();
    const int count = first ? 100 : 37;
    for (int i = 0; i < count; ++i) {
        // Minutes wrap at 60, so entry 75 reads "10:15", while its size, 50075, stays unique
        // within the list.
        list.push_back(store::make_history_entry(
            QStringLiteral("05-03-2026 10:%1").arg(i % 60, 2, 10, QChar(u'0')),
            first ? QStringLiteral("राम %1").arg(i) : QStringLiteral("Sita %1").arg(i),
            QStringLiteral("05-03-2026"), QStringLiteral("/out/%1_%2.jpeg").arg(first).arg(i), 50000 + i));
    }
    return list;
}

store::Json history_record(int n)
{
    return store::make_history_entry(QStringLiteral("01-01-2026 10:00"), QStringLiteral("N%1").arg(n),
                                     QStringLiteral("01-01-2026"), QStringLiteral("/out/%1.jpeg").arg(n),
                                     50 * 1024);
}

store::Json history_records(int count)
{
    // Starting from an array makes a count of zero give an empty list, not null.
    store::Json list = store::Json::array();
    for (int i = 0; i < count; ++i) list.push_back(history_record(i));
    return list;
}

}  // namespace tulvex::testing
