/*
 * Compresses a picture row by row into memory with libjpeg and returns the file's bytes. The
 * standard error manager is used, so a fatal libjpeg error ends the process instead of returning.
 */
#include "support/LibjpegEncoding.h"

#include <cstdlib>

std::vector<unsigned char> EncodeWithLibjpeg(
    int width, int height, int components, J_COLOR_SPACE space,
    const std::function<void(jpeg_compress_struct&)>& setup,
    const std::function<void(int y, JSAMPLE* row)>& fill)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    // Runs after jpeg_set_defaults, which would overwrite its settings, and before
    // jpeg_start_compress, which fixes them for the picture.
    if (setup)
        setup(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // One row buffer serves the whole picture, so fill must set every sample or the previous row's
    // remain.
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * static_cast<size_t>(components));
    while (cinfo.next_scanline < cinfo.image_height) {
        fill(static_cast<int>(cinfo.next_scanline), row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // jpeg_mem_dest allocated this buffer with malloc and libjpeg leaves freeing it to the caller.
    std::vector<unsigned char> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}
