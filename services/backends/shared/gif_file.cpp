// Writing an animated GIF through giflib. giflib's bytes are gathered in memory and go to
// the file once a frame is whole (GifFrameFile). Each frame's image is encoded plain and,
// where asked, with unchanged pixels transparent, and the smaller of the two is kept.
#include "gif_file.h"

#include <gif_lib.h>

#include <cerrno>

namespace quillwork {

// Still open here means close() was not reached. Closing makes giflib write a trailer, so the sink
// is first pointed at a throwaway buffer that outlives the call.
GifFile::~GifFile() {
    if (gif_ != nullptr) {
        std::vector<std::uint8_t> discarded;
        sink_ = &discarded;
        EGifCloseFile(gif_, nullptr);
    }
}

// giflib calls this for its output; `sink_` says which buffer takes it, so it must point to a live
// vector before any call that writes. Returning the full length tells giflib that the write
// succeeded.
int GifFile::sink(GifFileType* gif, const std::uint8_t* bytes, int length) {
    auto* self = static_cast<GifFile*>(gif->UserData);
    self->sink_->insert(self->sink_->end(), bytes, bytes + length);
    return length;
}

bool GifFile::begin(int width, int height, const std::array<GifColour, colour_count>& colours) {
    int error = 0;
    gif_ = EGifOpen(this, sink, &error);
    if (gif_ == nullptr) return fail(ENOMEM);
    sink_ = &file_.pending();
    GifColorType table[colour_count];
    for (int i = 0; i < colour_count; ++i) table[i] = {colours[i].red, colours[i].green, colours[i].blue};
    // giflib returns null when memory runs out, and also when the colour count is not a power of
    // two. The screen description takes its own copy, so the map is freed whether or not that call
    // succeeded.
    ColorMapObject* map = GifMakeMapObject(colour_count, table);
    if (map == nullptr) return fail(ENOMEM);
    // Selects GIF89a, the version that defines the application and graphics control extensions
    // used here.
    EGifSetGifVersion(gif_, true);
    const bool described = EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    if (!described) return fail(EINVAL);
    // The loop for ever that every viewer knows: the application extension NETSCAPE2.0.
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loop_for_ever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif_, sizeof application, application) != GIF_OK ||
        EGifPutExtensionBlock(gif_, sizeof loop_for_ever, loop_for_ever) != GIF_OK || EGifPutExtensionTrailer(gif_) != GIF_OK)
        return fail(EINVAL);
    return write_out();
}

// Encodes one image into `out` alone, so that add_frame can compare sizes before anything is
// queued for the file. `sink_` is left on `out`; the caller has to point it back.
bool GifFile::encode(const GifRectangle& rectangle, bool transparent, const RowSource& row, std::vector<std::uint8_t>& out) {
    out.clear();
    sink_ = &out;
    line_.resize(static_cast<std::size_t>(rectangle.width));
    if (EGifPutImageDesc(gif_, rectangle.left, rectangle.top, rectangle.width, rectangle.height, false, nullptr) != GIF_OK)
        return false;
    for (int y = rectangle.top; y < rectangle.top + rectangle.height; ++y) {
        // `y` counts from the top of the picture, not of the rectangle, and the source fills line_
        // with rectangle.width colour numbers.
        row(y, transparent, line_.data());
        if (EGifPutLine(gif_, line_.data(), rectangle.width) != GIF_OK) return false;
    }
    return true;
}

bool GifFile::add_frame(const GifRectangle& rectangle, int delay, Transparency transparency, const RowSource& row) {
    if (gif_ == nullptr) return fail(EBADF);
    // Only the forms that can be chosen are encoded; the buffer of a skipped one may hold an
    // earlier frame and is not read.
    if (transparency != Transparency::all && !encode(rectangle, false, row, opaque_)) return fail(EINVAL);
    if (transparency != Transparency::none && !encode(rectangle, true, row, see_through_)) return fail(EINVAL);
    // A tie keeps the opaque form: 900 bytes against 900 is not smaller.
    const bool use_transparent = transparency == Transparency::all ||
                                 (transparency == Transparency::if_smaller && see_through_.size() < opaque_.size());
    // The frame stays in place when the next is drawn, which is what lets transparent pixels show
    // the earlier picture. The delay is in hundredths of a second.
    const GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, use_transparent ? transparent_index : NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    sink_ = &file_.pending();
    // The control block applies to the image that follows it, so it goes into the pending bytes
    // first; the encoded image is then appended directly, without giflib.
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK) return fail(EINVAL);
    const auto& image = use_transparent ? see_through_ : opaque_;
    file_.pending().insert(file_.pending().end(), image.begin(), image.end());
    if (!write_out()) return false;
    ++frames_;
    return true;
}

bool GifFile::close() {
    if (gif_ == nullptr) return fail(EBADF);
    sink_ = &file_.pending();
    const bool closed = EGifCloseFile(gif_, nullptr) == GIF_OK;  // adds the trailer and frees giflib's state
    // Cleared before fail() can run, which would otherwise close the same handle again.
    gif_ = nullptr;
    if (!closed) return fail(EINVAL);
    if (!write_out()) return false;
    if (const int cause = file_.close()) return fail(cause);
    return true;
}

bool GifFile::write_out() {
    if (const int cause = file_.write_out()) return fail(cause);
    return true;
}

// Ends the recording for good: with gif_ null, later add_frame and close calls fail with EBADF.
// giflib's closing bytes are discarded, and errno is set last because the cleanup may change it.
bool GifFile::fail(int cause) {
    error_ = cause;
    if (gif_ != nullptr) {
        std::vector<std::uint8_t> discarded;
        sink_ = &discarded;
        EGifCloseFile(gif_, nullptr);
        gif_ = nullptr;
    }
    file_.cut_back();
    errno = cause;
    return false;
}

}  // namespace quillwork
