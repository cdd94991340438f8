/*
 * Makes test pictures by drawing them: a printed Hindi page, that page as if photographed on a
 * wooden table, and a simple portrait as a phone would store it. The page is drawn first and can
 * be handed on to be warped into the table scene, lit, given noise and encoded as JPEG. The noise
 * comes from a small seeded generator, not from the clock or a global random source. While
 * drawing, the page's texts can be collected, and a helper cuts any text into words in a form fit
 * for comparing what was printed with what was read back.
 */
#include "support/document_photo.h"

#include <QBuffer>
#include <QFont>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tulvex::testing {

namespace {

// What the page says, in the order it is printed.
const char* const kHeading[] = {"उत्तर प्रदेश शासन", "खाद्य एवं रसद विभाग", "राशन कार्ड (पात्र गृहस्थी) Ration Card"};

const char* const kDetails[] = {
    "कार्ड संख्या: 218890044712       जारी करने की तिथि: 14-08-2025",
    "मुखिया का नाम: सुनीता देवी       पति का नाम: रामकृष्ण प्रसाद",
    "पता: ग्राम क्षेत्रपाल, पोस्ट हंडिया, तहसील हंडिया, जिला प्रयागराज",
    "उचित दर विक्रेता: श्री मोहन लाल गुप्ता, दुकान संख्या 1147",
};

const char* const kParagraph =
    "यह प्रमाणित किया जाता है कि उपरोक्त परिवार राष्ट्रीय खाद्य सुरक्षा अधिनियम के अंतर्गत पात्र "
    "गृहस्थी की श्रेणी में पंजीकृत है। परिवार के सदस्यों को प्रति माह निर्धारित मात्रा में गेहूँ और चावल "
    "उचित दर की दुकान से प्राप्त करने का अधिकार है। कार्ड में किसी भी परिवर्तन की सूचना तीस दिनों के भीतर "
    "क्षेत्रीय खाद्य कार्यालय को देना अनिवार्य है।";

const char* const kColumns[] = {"क्रम", "सदस्य का नाम", "संबंध", "उम्र", "आधार (अंतिम चार अंक)"};
// Each row needs exactly the five entries of kColumns, in that order; the drawing loop pairs them
// by index. Rows can be added freely, since their number is taken with std::size, but each pushes
// the rest of the page down by 110 pixels.
const char* const kRows[][5] = {
    {"1", "सुनीता देवी", "स्वयं", "42", "4471"}, {"2", "रामकृष्ण प्रसाद", "पति", "47", "9023"},
    {"3", "अंकित कुमार", "पुत्र", "19", "3318"}, {"4", "प्रिया कुमारी", "पुत्री", "16", "7754"},
    {"5", "कमला देवी", "सास", "71", "1206"},
};

const char* const kNote =
    "यह कार्ड केवल पहचान एवं खाद्यान्न वितरण हेतु मान्य है। Note: This card is valid for the "
    "distribution of food grains only and must be shown at the shop every month.";

const char* const kPlace = "स्थान: प्रयागराज";
const char* const kDate = "दिनांक: 14-08-2025";
const char* const kOfficer = "जिला पूर्ति अधिकारी";
// Drawn on the page but not added to the collected words, so a reader that misses the slanted,
// see-through stamp is not measured against it.
const char* const kStamp[] = {"जिला पूर्ति", "कार्यालय", "प्रयागराज"};

QFont devanagari(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Noto Sans Devanagari"));
    // Pixels rather than points, so the text size does not depend on the resolution the image
    // claims.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A small, fast generator: the same picture for the same seed on every machine.
struct Noise {
    // Must not be zero: shifts and xors of zero give zero, and next() would return 0 for good.
    std::uint32_t state;
    std::uint32_t next()
    {
        // A xorshift step. From state 1: the first line gives 8193, the second leaves it, as 8193
        // >> 17 is 0, and the third gives 270369.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // About normal, mean 0, standard deviation about `sigma` (the sum of three uniforms).
    int sample(double sigma)
    {
        // Three bytes add up to 0 to 765; taking off 382 (the halved 765, rounded down) leaves
        // -382 to 383, centred near zero.
        const int sum = static_cast<int>(next() & 0xFF) + static_cast<int>(next() & 0xFF) +
                        static_cast<int>(next() & 0xFF) - 3 * 255 / 2;
        // The sum's own deviation is about 128, so the division scales it to `sigma`. The result
        // is bounded too: for 6.0 it stays within -18 to 18.
        return static_cast<int>(std::lround(sum * sigma / 127.6));
    }
};

std::uint8_t clamp_level(double value)
{
    // Clamped before the cast, which would otherwise wrap: 260 would become 4, a dark speck in a
    // bright area.
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(value)), 0, 255));
}

QByteArray jpeg_of(const QImage& image, int quality, QImageIOHandler::Transformations how = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // Records the turn as the picture's orientation only; the pixels are written as they lie in
    // `image`.
    if (how != QImageIOHandler::TransformationNone)
        writer.setTransformation(how);
    if (!writer.write(image))
        return {};
    return bytes;
}

}  // namespace

// Lays the page out from top to bottom with `y` as the running position, so a change to one block
// moves those below it. `words` may be null; otherwise it gets one entry per printed text, each
// table cell counting as one.
QImage printed_page(QStringList* words, const StampPress& stamp)
{
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QStringList printed;
    auto say = [&](const QString& text) { printed << text; };
    const int left = 220;
    const int right = 2480 - 220;
    painter.setPen(Qt::black);

    int y = 230;
    // The first heading line is larger than the others. With steps of twice the size, y runs 230,
    // 386, 510, 634, and the rule is drawn at 634.
    int size = 78;
    for (const char* line : kHeading) {
        painter.setFont(devanagari(size, true));
        const QString text = QString::fromUtf8(line);
        painter.drawText(QRect(left, y, right - left, size * 2), Qt::AlignHCenter | Qt::AlignTop, text);
        say(text);
        y += size * 2;
        size = 62;
    }
    painter.setPen(QPen(Qt::black, 5));
    painter.drawLine(left, y, right, y);
    y += 60;

    painter.setFont(devanagari(46));
    for (const char* line : kDetails) {
        const QString text = QString::fromUtf8(line);
        painter.drawText(QRect(left, y, right - left, 80), Qt::AlignLeft | Qt::AlignTop, text);
        say(text);
        y += 88;
    }
    y += 30;
    {
        const QString text = QString::fromUtf8(kParagraph);
        const QRect area(left, y, right - left, 600);
        QRect used;
        // `used` receives the rectangle the wrapped text really took, so the table starts 70
        // pixels below the last line however the font breaks it; the height of 600 is only the
        // room offered.
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &used);
        say(text);
        y = used.bottom() + 70;
    }

    // The table of the family's members.
    const int widths[] = {160, 760, 340, 220, 560};
    const int row_height = 110;
    painter.setFont(devanagari(44));
    // Row -1 is the heading. The cast is needed: std::size is unsigned, and compared with it -1
    // would turn into a huge number and the loop would not run at all.
    for (int r = -1; r < static_cast<int>(std::size(kRows)); ++r) {
        int x = left;
        painter.setFont(devanagari(44, r < 0));
        // The five widths add up to 2040, the distance from 220 to 2260, so the table ends exactly
        // at the right margin.
        for (int c = 0; c < 5; ++c) {
            const QRect cell(x, y, widths[c], row_height);
            painter.setPen(QPen(Qt::black, 4));
            painter.drawRect(cell);
            const QString text = QString::fromUtf8(r < 0 ? kColumns[c] : kRows[r][c]);
            painter.drawText(cell.adjusted(24, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
            say(text);
            x += widths[c];
        }
        y += row_height;
    }
    y += 80;

    painter.setFont(devanagari(44));
    {
        const QString text = QString::fromUtf8(kNote);
        QRect used;
        painter.drawText(QRect(left, y, right - left, 400), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         text, &used);
        say(text);
        // A wide gap, because the stamp reaches far above the new y: its centre lies at y - 40
        // before any shift and its outer ring has a radius of 230.
        y = used.bottom() + 260;
    }

    // Place and date on the left; the officer's signature, name and stamp on the right.
    painter.setFont(devanagari(46));
    painter.drawText(QRect(left, y, 900, 80), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(kPlace));
    painter.drawText(QRect(left, y + 90, 900, 80), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(kDate));
    say(QString::fromUtf8(kPlace));
    say(QString::fromUtf8(kDate));
    painter.drawText(QRect(1500, y + 90, right - 1500, 80), Qt::AlignHCenter | Qt::AlignTop,
                     QString::fromUtf8(kOfficer));
    say(QString::fromUtf8(kOfficer));

    QPainterPath signature;
    signature.moveTo(1620, y + 40);
    // Sixty short lines make a wave that shrinks to half its height and drifts upwards, from
    // (1620, y + 40) to about (2140, y - 2).
    for (int i = 1; i <= 60; ++i) {
        const double t = i / 60.0;
        signature.lineTo(1620 + 520 * t, y + 40 - 60 * std::sin(t * 9.0) * (1.0 - t * 0.5) - 30 * t);
    }
    painter.setPen(QPen(QColor(25, 45, 150), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(signature);

    // The stamp: violet ink, two rings, three lines, pressed a little askew and unevenly.
    painter.save();
    // Moved first, then turned, so the stamp turns about its own centre. The other way round it
    // would swing about the page's corner.
    painter.translate(1560 + stamp.shift.x(), y - 40 + stamp.shift.y());
    painter.rotate(stamp.turn_degrees);
    const QColor violet(92, 48, 160, 215);
    painter.setPen(QPen(violet, 9));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPoint(0, 0), 230, 230);
    painter.setPen(QPen(violet, 5));
    painter.drawEllipse(QPoint(0, 0), 200, 200);
    painter.setFont(devanagari(50, true));
    // Three boxes 70 high start at -110, -35 and 40, so the last ends at 110 and the text is
    // centred in the rings.
    int line_y = -110;
    for (const char* line : kStamp) {
        painter.drawText(QRect(-190, line_y, 380, 70), Qt::AlignCenter, QString::fromUtf8(line));
        line_y += 75;
    }
    painter.restore();
    painter.end();
    if (words != nullptr)
        *words = printed;
    return page;
}

QByteArray photographed(const QImage& page, const PhotoLook& look)
{
    QImage photo(look.width, look.height, QImage::Format_RGB32);
    // The table: brown wood with its grain along the rows.
    for (int y = 0; y < photo.height(); ++y) {
        // Depends on the row alone, so it is worked out once per row. The two waves stay within 20
        // levels either way.
        const double grain = 14 * std::sin(y / 9.0 + 3 * std::sin(y / 120.0)) + 6 * std::sin(y / 2.7);
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const double wave = grain + 5 * std::sin(x / 240.0 + y / 800.0);
            row[x] =
                qRgb(clamp_level(128 + wave), clamp_level(88 + wave * 0.8), clamp_level(58 + wave * 0.5));
        }
    }
    {
        // The enclosing block ends this painter before the light is applied, which writes to the
        // same pixels directly.
        QPainter painter(&photo);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        const double paper_height = look.height * 0.90;
        // The width follows from the paper's height and the page's shape, not from the photo's
        // width: a 4000 high photo gives 3600 by about 2545 for this file's page, and a narrower
        // photo cuts the sides off.
        const double paper_width = paper_height * page.width() / page.height();
        const QPointF centre(look.width / 2.0 + 10, look.height / 2.0 - 6);
        // The phone held a little low: the paper's top edge is narrower than its bottom edge.
        const double top_half = paper_width * 0.985 / 2;
        const double bottom_half = paper_width * 1.01 / 2;
        QPolygonF corners{QPointF(-top_half, -paper_height / 2), QPointF(top_half, -paper_height / 2),
                          QPointF(bottom_half, paper_height / 2), QPointF(-bottom_half, paper_height / 2)};
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        // The corners lie around (0, 0), so they are tilted about the paper's middle and then
        // moved to `centre`.
        turn.rotate(look.tilt_degrees);
        corners = turn.map(corners);
        // The paper's shadow on the table, then the paper.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 25, 15, 110));
        painter.drawPolygon(corners.translated(14, 18));
        QTransform place;
        // Same order as `corners`: top left, top right, bottom right, bottom left. Another order
        // would mirror or twist the page.
        const QPolygonF source{QPointF(0, 0), QPointF(page.width(), 0), QPointF(page.width(), page.height()),
                               QPointF(0, page.height())};
        // False when no such mapping exists; `place` is not usable then and the page is left out.
        if (QTransform::quadToQuad(source, corners, place)) {
            painter.setTransform(place);
            painter.drawImage(QPointF(0, 0), page);
        }
    }
    // Room light: falling off towards the lower right corner, warm, and the sensor's noise.
    Noise noise{look.seed * 2654435761u + 1};
    // Kept as double so that x / w and y / h below are fractions, not whole-number divisions
    // giving 0.
    const double w = look.width;
    const double h = look.height;
    for (int y = 0; y < photo.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const double reach = 0.6 * x / w + 0.4 * y / h;
            const double dx = x / w - 0.45;
            const double dy = y / h - 0.4;
            const double light =
                (0.95 - look.falloff * std::pow(reach, 1.6)) * (1.0 - 0.18 * (dx * dx + dy * dy));
            const QRgb p = row[x];
            // Blue loses most, which makes the light warm. White at the top left corner has light
            // of about 0.888, so its red is 255 * 0.888 * 0.98, about 222, before noise. Noise is
            // added after the light and is therefore as strong in dark parts.
            row[x] = qRgb(clamp_level(qRed(p) * light * 0.98 + noise.sample(look.noise)),
                          clamp_level(qGreen(p) * light * 0.94 + noise.sample(look.noise)),
                          clamp_level(qBlue(p) * light * 0.84 + noise.sample(look.noise * 1.2)));
        }
    }
    // Turns the pixels themselves, swapping width and height, and leaves no orientation tag to
    // undo it.
    if (look.sideways)
        photo = photo.transformed(QTransform().rotate(90));
    return jpeg_of(photo, 92);
}

QByteArray phone_photo(int width, int height, bool exif_turn, std::uint32_t seed)
{
    QImage photo(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double t = static_cast<double>(y) / height;
            row[x] = qRgb(clamp_level(170 + 40 * t), clamp_level(190 + 20 * t), clamp_level(205 - 10 * t));
        }
    }
    {
        QPainter painter(&photo);
        painter.setRenderHint(QPainter::Antialiasing);
        // The figure is measured in tenths of the shorter side, so it keeps its shape in any
        // format: 3000 by 4000 gives a unit of 300 and a face with radii 510 and 660.
        const double unit = std::min(width, height) / 10.0;
        const QPointF face(width / 2.0, height * 0.42);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 60, 120));
        painter.drawEllipse(QPointF(face.x(), face.y() + unit * 4.6), unit * 3.6, unit * 2.6);
        painter.setBrush(QColor(200, 150, 115));
        painter.drawEllipse(face, unit * 1.7, unit * 2.2);
        painter.setBrush(QColor(30, 25, 20));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 to
        // 180 * 16 is the upper half. Drawn after the face, which it must cover.
        painter.drawChord(QRectF(face.x() - unit * 1.8, face.y() - unit * 2.4, unit * 3.6, unit * 2.4), 0,
                          180 * 16);
        painter.drawEllipse(QPointF(face.x() - unit * 0.6, face.y() - unit * 0.2), unit * 0.18, unit * 0.12);
        painter.drawEllipse(QPointF(face.x() + unit * 0.6, face.y() - unit * 0.2), unit * 0.18, unit * 0.12);
        painter.setPen(QPen(QColor(150, 70, 70), unit * 0.12));
        painter.drawArc(QRectF(face.x() - unit * 0.6, face.y() + unit * 0.5, unit * 1.2, unit * 0.7),
                        200 * 16, 140 * 16);
    }
    Noise noise{seed * 2246822519u + 7};
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = row[x];
            row[x] =
                qRgb(clamp_level(qRed(p) + noise.sample(6.0)), clamp_level(qGreen(p) + noise.sample(6.0)),
                     clamp_level(qBlue(p) + noise.sample(7.0)));
        }
    }
    if (!exif_turn)
        return jpeg_of(photo, 90);
    // The camera's pixels lie sideways; the orientation tag turns them upright.
    return jpeg_of(photo.transformed(QTransform().rotate(270)), 90, QImageIOHandler::TransformationRotate90);
}

QStringList comparable_words(const QString& text)
{
    QStringList words;
    QString current;
    // Counts letters and digits without the vowel signs and other marks, so "की" is one letter and
    // is dropped, while "पति" has two and stays. Single digits such as the row numbers drop out as
    // well.
    int letters = 0;
    auto finish = [&] {
        if (letters >= 2)
            words << current;
        current.clear();
        letters = 0;
    };
    // Normalised first, so the same word spelled with composed or separate characters compares
    // equal; taken as whole code points, so none is split into surrogates.
    for (const char32_t c : text.normalized(QString::NormalizationForm_C).toUcs4()) {
        if (QChar::isLetterOrNumber(c)) {
            ++letters;
            current.append(QString::fromUcs4(&c, 1));
        } else if (QChar::isMark(c) && !current.isEmpty()) {
            // Marks stay with their word, as Hindi would fall apart at each vowel sign otherwise.
            // A mark with no word before it goes to the last branch, where it adds nothing.
            current.append(QString::fromUcs4(&c, 1));
        } else {
            finish();
        }
    }
    // Needed for a word that runs to the end of the text with no separator after it; for example,
    // "14-08-2025" gives 14, 08 and, only here, 2025.
    finish();
    return words;
}

}  // namespace tulvex::testing
