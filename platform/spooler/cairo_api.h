// cairo, which only PDF output needs, loaded on first use: a program that never prints does
// not load cairo and the libraries it brings. Only cairo's headers are compiled in.
#pragma once
#include <cairo-pdf.h>
#include <cairo.h>

namespace pm {

#define PM_CAIRO_FUNCTIONS(X)                                                                   \
  X(cairo_create) X(cairo_destroy) X(cairo_image_surface_create)                                \
  X(cairo_image_surface_create_for_data) X(cairo_image_surface_get_data)                        \
  X(cairo_image_surface_get_stride) X(cairo_mask) X(cairo_paint)                                \
  X(cairo_pattern_create_for_surface) X(cairo_pattern_destroy) X(cairo_pattern_set_filter)      \
  X(cairo_pdf_surface_create_for_stream) X(cairo_pdf_surface_set_size) X(cairo_scale)           \
  X(cairo_set_source) X(cairo_set_source_rgb) X(cairo_show_page) X(cairo_surface_destroy)       \
  X(cairo_surface_finish) X(cairo_surface_flush) X(cairo_surface_mark_dirty)                    \
  X(cairo_surface_status) X(cairo_surface_write_to_png) X(cairo_translate)

struct CairoApi {
#define PM_CAIRO_MEMBER(name) decltype(&::name) name = nullptr;
  PM_CAIRO_FUNCTIONS(PM_CAIRO_MEMBER)
#undef PM_CAIRO_MEMBER
};

// The functions, or null when cairo cannot be loaded (then no job can be written).
const CairoApi* Cairo();

}  // namespace pm
