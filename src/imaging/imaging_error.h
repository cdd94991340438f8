#pragma once

#include <stdexcept>
#include <string>

namespace tulvex::imaging {

// What the picture work cannot do with what it was given; the operator's words for each are the
// application's, the English `what()` the details line's.
class ImagingError : public std::runtime_error {
public:
    enum class Fault {
        CaptureTooSmall,  // the browser's picture has (next to) no pixels to make a letter of
        NotEncodable,     // a picture that is neither grey nor RGB, or empty, given to the encoder
        EncoderFailed,    // the JPEG library gave up
    };
    ImagingError(Fault fault, const std::string& detail) : std::runtime_error(detail), fault_(fault) {}
    Fault fault() const { return fault_; }

private:
    Fault fault_;
};

}  // namespace tulvex::imaging
