/*
 * Has the toolkit paint a control into an off-screen surface, copies that surface into a wxImage,
 * and reduces images or colours to single values that tests can compare. DrawnImage reaches cairo
 * and GTK through pointers looked up by name, and gives up before the first such call if a lookup
 * failed. The measuring functions keep no state, and RedJpeg works apart from them, encoding a
 * picture in memory.
 */
#include "mainpanel/DrawnPixels.h"

#include <wx/mstream.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>

namespace {

// The few functions of the toolkit and its drawing library used here, found in the running
// program (their development headers are not part of the build).
struct DrawingFunctions {
    using CreateSurface = void* (*)(int format, int width, int height);
    using CreateContext = void* (*)(void* surface);
    using DestroyContext = void (*)(void* context);
    using Flush = void (*)(void* surface);
    using Data = unsigned char* (*)(void* surface);
    using Stride = int (*)(void* surface);
    using DestroySurface = void (*)(void* surface);
    using Draw = void (*)(void* widget, void* context);
    using AllocatedSide = int (*)(void* widget);
    using Realized = int (*)(void* widget);
    using CheckResize = void (*)(void* container);

    // F must match the C signature of the named function, as the cast is unchecked. An absent
    // symbol gives null, which Complete() catches.
    template <class F>
    static F Find(const char* name)
    {
        return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    }

    CreateSurface createSurface = Find<CreateSurface>("cairo_image_surface_create");
    CreateContext createContext = Find<CreateContext>("cairo_create");
    DestroyContext destroyContext = Find<DestroyContext>("cairo_destroy");
    Flush flush = Find<Flush>("cairo_surface_flush");
    Data data = Find<Data>("cairo_image_surface_get_data");
    Stride stride = Find<Stride>("cairo_image_surface_get_stride");
    DestroySurface destroySurface = Find<DestroySurface>("cairo_surface_destroy");
    Draw draw = Find<Draw>("gtk_widget_draw");
    AllocatedSide width = Find<AllocatedSide>("gtk_widget_get_allocated_width");
    AllocatedSide height = Find<AllocatedSide>("gtk_widget_get_allocated_height");
    Realized realized = Find<Realized>("gtk_widget_get_realized");
    CheckResize checkResize = Find<CheckResize>("gtk_container_check_resize");

    bool Complete() const
    {
        return createSurface && createContext && destroyContext && flush && data && stride &&
               destroySurface && draw && width && height && realized && checkResize;
    }
};

// Cairo's number for the format with one 32-bit word per pixel in native byte order: alpha in the
// top byte, then red, green and blue.
constexpr int Argb32 = 0;

} // namespace

wxImage DrawnImage(wxWindow* control)
{
    static const DrawingFunctions f;
    void* widget = control->GetHandle();
    // Complete() has to come first, since realized is itself one of the looked-up pointers.
    if (!f.Complete() || !widget || !f.realized(widget))
        return wxImage();
    // Sizes given since the toolkit's last layout pass are allocated now, not at its next
    // frame: a control is drawn only at its allocated size.
    f.checkResize(wxGetTopLevelParent(control)->GetHandle());
    const int width = f.width(widget);
    const int height = f.height(widget);
    if (width <= 0 || height <= 0)
        return wxImage();
    void* surface = f.createSurface(Argb32, width, height);
    void* context = f.createContext(surface);
    f.draw(widget, context);
    f.destroyContext(context);
    // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    f.flush(surface);

    wxImage image(width, height);
    const unsigned char* rows = f.data(surface);
    const int stride = f.stride(surface);
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may exceed 4 * width, so the row offset is added before the
        // cast to words.
        const auto* row = reinterpret_cast<const std::uint32_t*>(rows + y * stride);
        for (int x = 0; x < width; ++x) {
            // Premultiplied alpha: what is left uncovered shows the white beneath.
            const std::uint32_t p = row[x];
            // With p = 0x80800000, a half-covered red, uncovered is 127 and the pixel becomes 255,
            // 127, 127. A premultiplied channel does not exceed its alpha, so the sums stay within
            // 255.
            const int uncovered = 255 - static_cast<int>(p >> 24);
            image.SetRGB(x, y, static_cast<unsigned char>(((p >> 16) & 0xff) + uncovered),
                         static_cast<unsigned char>(((p >> 8) & 0xff) + uncovered),
                         static_cast<unsigned char>((p & 0xff) + uncovered));
        }
    }
    f.destroySurface(surface);
    return image;
}

wxColour DarkestPixel(const wxImage& image)
{
    wxColour darkest(255, 255, 255);
    // One above the sum of white, 765, so the first pixel is taken even if it is white. Equal sums
    // keep the earlier pixel, and an image without pixels gives white.
    int least = 3 * 255 + 1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int sum = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
            if (sum < least) {
                least = sum;
                darkest = wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            }
        }
    return darkest;
}

int StrongestSaturation(const wxImage& image)
{
    int strongest = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int r = image.GetRed(x, y);
            const int g = image.GetGreen(x, y);
            const int b = image.GetBlue(x, y);
            strongest = std::max(strongest, std::max({r, g, b}) - std::min({r, g, b}));
        }
    return strongest;
}

int ColourDistance(const wxColour& a, const wxColour& b)
{
    // The channels widen to int before the subtraction, so 20 against 230 gives -210 and then 210,
    // with no wrap-around.
    return std::max({std::abs(a.Red() - b.Red()), std::abs(a.Green() - b.Green()),
                     std::abs(a.Blue() - b.Blue())});
}

std::string RedJpeg()
{
    wxImage red(160, 120);
    red.SetRGB(wxRect(0, 0, 160, 120), 230, 20, 20);
    wxMemoryOutputStream out;
    // SaveFile finds the encoder by type, so wxWidgets' JPEG handler must be registered before
    // this call.
    red.SaveFile(out, wxBITMAP_TYPE_JPEG);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}
