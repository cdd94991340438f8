/*
 * Encodes a grey or RGB picture as JPEG bytes in memory with libjpeg, watching the size while the
 * output grows. encode_jpeg_within checks the picture, owns the Encoder and calls run, which sets
 * up the library and feeds it rows, while the library calls the destination functions for buffer
 * space. A library error and an exceeded limit both leave by a longjmp to the setjmp in run, so
 * over_limit is what tells them apart.
 */
#include "imaging/jpeg.h"

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <cstdio>
#include <cstdlib>

#include <csetjmp>
#include <limits>
#include <stdexcept>
#include <string>

#include "imaging/imaging_error.h"

namespace tulvex::imaging {

namespace {

struct ErrorManager {
    // Must stay first: libjpeg knows only this member's address, and on_error casts it back to the
    // whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void on_error(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    // libjpeg does not expect error_exit to return, so the message is stored before the jump.
    std::longjmp(err->jump, 1);
}

void silence(j_common_ptr, int) {}

// A growing memory destination that gives up once the output passes a size limit.
struct Destination {
    // First for the same reason as in ErrorManager: cinfo->dest is cast back to Destination.
    jpeg_destination_mgr base{};
    std::string bytes;
    std::int64_t max_bytes = 0;
    bool over_limit = false;
    std::jmp_buf* jump = nullptr;
};

constexpr std::size_t kChunk = 64 * 1024;

void init_destination(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    d->bytes.resize(kChunk);
    d->base.next_output_byte = reinterpret_cast<JOCTET*>(d->bytes.data());
    d->base.free_in_buffer = d->bytes.size();
}

boolean empty_destination(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    const std::size_t used = d->bytes.size();  // the whole buffer is full when this is called
    // Tested only when a buffer fills, at 64 KiB, 128 KiB and so on. With a limit of 100000, 65536
    // passes and 131072 stops; an output of 120000 ends before that and is refused by
    // encode_jpeg_within.
    if (static_cast<std::int64_t>(used) > d->max_bytes) {
        d->over_limit = true;
        std::longjmp(*d->jump, 1);
    }
    d->bytes.resize(used * 2);
    // resize may move the bytes, so the write position is taken afresh.
    d->base.next_output_byte = reinterpret_cast<JOCTET*>(d->bytes.data() + used);
    d->base.free_in_buffer = d->bytes.size() - used;
    return TRUE;
}

void term_destination(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    // Cuts off the unwritten tail: 131072 bytes with 31072 free leave 100000.
    d->bytes.resize(d->bytes.size() - d->base.free_in_buffer);
}

// Everything that owns memory lives outside the setjmp frame, so a longjmp skips no destructor.
struct Encoder {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    Destination dest{};

    ~Encoder() { jpeg_destroy_compress(&cinfo); }
};

bool run(Encoder& e, const Image& image, const JpegOptions& options)
{
    e.cinfo.err = jpeg_std_error(&e.err.base);
    e.err.base.error_exit = on_error;
    e.err.base.emit_message = silence;
    if (setjmp(e.err.jump) != 0)
        return false;

    // Clears cinfo except for its error manager, so the destination and picture fields have to be
    // set after it.
    jpeg_create_compress(&e.cinfo);
    e.dest.jump = &e.err.jump;
    e.dest.base.init_destination = init_destination;
    e.dest.base.empty_output_buffer = empty_destination;
    e.dest.base.term_destination = term_destination;
    e.cinfo.dest = &e.dest.base;
    e.cinfo.image_width = static_cast<JDIMENSION>(image.width);
    e.cinfo.image_height = static_cast<JDIMENSION>(image.height);
    e.cinfo.input_components = image.channels == 1 ? 1 : 3;
    e.cinfo.in_color_space = image.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Chooses the components from in_color_space and resets quality and sampling, hence its place
    // between the two.
    jpeg_set_defaults(&e.cinfo);
    // Limited to baseline quantisation values, as the common image libraries do; this matters
    // below quality 25.
    jpeg_set_quality(&e.cinfo, options.quality, TRUE);
    if (options.full_chroma && image.channels != 1) {
        // The defaults sample brightness 2x2 against 1x1 for colour; 1x1 here makes them equal,
        // which is 4:4:4.
        e.cinfo.comp_info[0].h_samp_factor = 1;
        e.cinfo.comp_info[0].v_samp_factor = 1;
    }
    e.cinfo.dct_method = JDCT_ISLOW;
    e.cinfo.optimize_coding = options.optimize ? TRUE : FALSE;
    if (options.progressive)
        jpeg_simple_progression(&e.cinfo);
    jpeg_start_compress(&e.cinfo, TRUE);
    while (e.cinfo.next_scanline < e.cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.row(static_cast<int>(e.cinfo.next_scanline)));
        jpeg_write_scanlines(&e.cinfo, &row, 1);
    }
    jpeg_finish_compress(&e.cinfo);
    return true;
}

}  // namespace

std::optional<QByteArray> encode_jpeg_within(const Image& image, const JpegOptions& options,
                                             std::int64_t max_bytes)
{
    // run takes any channel count but 1 as 3, so RGBA rows would be misread.
    if (image.empty() || (image.channels != 1 && image.channels != 3))
        throw ImagingError(ImagingError::Fault::NotEncodable, "JPEG encoding needs a grey or RGB picture");
    Encoder encoder;
    encoder.dest.max_bytes = max_bytes;
    if (!run(encoder, image, options)) {
        if (encoder.dest.over_limit)
            return std::nullopt;
        throw ImagingError(ImagingError::Fault::EncoderFailed,
                           std::string("JPEG encoding failed: ") + encoder.err.message);
    }
    if (static_cast<std::int64_t>(encoder.dest.bytes.size()) > max_bytes)
        return std::nullopt;
    return QByteArray(encoder.dest.bytes.data(), static_cast<qsizetype>(encoder.dest.bytes.size()));
}

QByteArray encode_jpeg(const Image& image, const JpegOptions& options)
{
    // No output reaches this limit and failures throw, so the optional holds a value.
    return *encode_jpeg_within(image, options, std::numeric_limits<std::int64_t>::max());
}

}  // namespace tulvex::imaging
