/*
 * Reads and writes whole files for the tests and builds a tiny PNG in memory. png_declaring puts
 * the chunks together, chunk frames each one, and crc32 and append_u32 supply the checksum and the
 * big-endian numbers.
 */
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tulvex::testing {

QByteArray read_bytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool write_bytes(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

namespace {

quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= static_cast<quint8>(byte);
        // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
        // mixed in without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void append_u32(QByteArray& out, quint32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

QByteArray chunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    append_u32(out, static_cast<quint32>(data.size()));
    // The checksum covers the type and the data but not the length, so these two are joined first.
    const QByteArray body = QByteArray(type) + data;
    out += body;
    append_u32(out, crc32(body));
    return out;
}

}  // namespace

QByteArray png_declaring(quint32 width, quint32 height)
{
    QByteArray header;
    append_u32(header, width);
    append_u32(header, height);
    header.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
    // The explicit lengths matter: the IDAT bytes contain zeros, where a plain C string would end.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", {});
}

}  // namespace tulvex::testing
