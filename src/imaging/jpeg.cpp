#include "imaging/jpeg.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <csetjmp>
#include <stdexcept>
#include <string>

namespace tulvex::imaging {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void on_error(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void silence(j_common_ptr, int) {}

// Everything that owns memory lives outside the setjmp frame, so a longjmp skips no destructor.
struct Encoder {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    ~Encoder()
    {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

bool run(Encoder& e, const Image& image, const JpegOptions& options)
{
    e.cinfo.err = jpeg_std_error(&e.err.base);
    e.err.base.error_exit = on_error;
    e.err.base.emit_message = silence;
    if (setjmp(e.err.jump) != 0)
        return false;

    jpeg_create_compress(&e.cinfo);
    jpeg_mem_dest(&e.cinfo, &e.buffer, &e.size);
    e.cinfo.image_width = static_cast<JDIMENSION>(image.width);
    e.cinfo.image_height = static_cast<JDIMENSION>(image.height);
    e.cinfo.input_components = image.channels == 1 ? 1 : 3;
    e.cinfo.in_color_space = image.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&e.cinfo);
    // Limited to baseline quantisation values, as the common image libraries do; this matters
    // below quality 25.
    jpeg_set_quality(&e.cinfo, options.quality, TRUE);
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

QByteArray encode_jpeg(const Image& image, const JpegOptions& options)
{
    if (image.empty() || (image.channels != 1 && image.channels != 3))
        throw std::runtime_error("JPEG encoding needs a grey or RGB picture");
    Encoder encoder;
    if (!run(encoder, image, options))
        throw std::runtime_error(std::string("JPEG encoding failed: ") + encoder.err.message);
    return QByteArray(reinterpret_cast<const char*>(encoder.buffer), static_cast<qsizetype>(encoder.size));
}

}  // namespace tulvex::imaging
