/*
 * Writes a debrief report as an A4 PDF through cairo, or fails with a reason in a build without
 * it. Write opens the surface and sends the title, chart, timeline, items, sources and reflection
 * down the page in that order. They share one Page, whose `y` is the top of the free space: a part
 * asks NeedRoom for its height, draws at `y` and moves it down. Cairo keeps its errors, so drawing
 * runs unchecked and the status is read once at the end.
 */
#include "game/records/DebriefPdf.h"

#ifdef WARDSIM_HAVE_CAIRO
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <sstream>
#include <vector>

#include <fmt/format.h>

namespace ward {

#ifndef WARDSIM_HAVE_CAIRO
// Same signature as the cairo version, so callers need no build check and see an ordinary failed
// write. `error` may be null.
bool DebriefPdf::Write(const DebriefReport&, const std::string&, std::string* error) {
    if (error) *error = "this build has no PDF support (cairo was missing when it was built)";
    return false;
}
#else
namespace {

// A4 in points; the same face as the window's labels.
constexpr double kWidth = 595.28, kHeight = 841.89, kMargin = 50;
constexpr const char* kFont = "DejaVu Sans";

struct Rgb {
    double r, g, b;
};
constexpr Rgb kInk{0.12, 0.12, 0.15}, kMuted{0.42, 0.42, 0.46}, kRight{0.13, 0.55, 0.27}, kWrong{0.78, 0.18, 0.16},
    kBar{0.2, 0.45, 0.75}, kTrack{0.88, 0.9, 0.93};

// The drawing cursor and current font over a cairo context that it borrows: Write creates and
// destroys the context. `y` grows downwards.
class Page {
public:
    explicit Page(cairo_t* cr) : cr_(cr) {}
    double y = kMargin;

    void Colour(Rgb c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }
    void Font(double size, bool bold) {
        cairo_select_font_face(cr_, kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, size);
        // Remembered so that NewPage can set the same size again.
        size_ = size;
    }
    double TextWidth(const std::string& text) {
        cairo_text_extents_t e;
        cairo_text_extents(cr_, text.c_str(), &e);
        // The advance rather than the inked width, so trailing spaces count when text is placed or
        // wrapped.
        return e.x_advance;
    }
    void TextAt(double x, double baseline, const std::string& text) {
        cairo_move_to(cr_, x, baseline);
        cairo_show_text(cr_, text.c_str());
    }
    // Wrapped to the width from `x`, going down the page (and onto a new one when full).
    void Paragraph(const std::string& text, double x = kMargin, double size = 10, bool bold = false, Rgb c = kInk) {
        Font(size, bold);
        // Splitting on whitespace turns line breaks and repeated spaces in the text into single
        // spaces.
        std::istringstream words(text);
        std::string line, word;
        auto flush = [&] {
            // Room is checked for each line, so a long paragraph can run over a page end. At size
            // 10 a line takes 13.5 points, with its baseline 10 below `y`.
            NeedRoom(size * 1.35);
            Colour(c);
            TextAt(x, y + size, line);
            y += size * 1.35;
            line.clear();
        };
        while (words >> word) {
            std::string longer = line.empty() ? word : line + " " + word;
            // From the left margin a line has 595.28 - 50 - 50 = 495.28 points. A single word
            // wider than that gets a line to itself and is not broken, since an empty line is
            // never flushed.
            if (!line.empty() && TextWidth(longer) > kWidth - kMargin - x) flush(), longer = word;
            line = longer;
        }
        // Writes the last, partly filled line; empty text draws nothing and leaves `y` alone.
        if (!line.empty()) flush();
    }
    // Does not check for the page end; the next NeedRoom does.
    void Gap(double h) { y += h; }
    void NeedRoom(double h) {
        // The last usable position is 841.89 - 50 = 791.89. A block that does not fit moves to the
        // next page as a whole.
        if (y + h <= kHeight - kMargin) return;
        NewPage();
    }
    void NewPage() {
        cairo_show_page(cr_);
        y = kMargin;
        Font(size_, false);
    }
    cairo_t* cr() { return cr_; }

private:
    cairo_t* cr_;
    double size_ = 10;
};

void Chart(Page& p, const DebriefReport& r) {
    p.Paragraph("Score by section", kMargin, 13, true);
    p.Gap(4);
    // The bar gets what is left between the title column and 60 points for the figures: 595.28 -
    // 100 - 190 - 60 = 245.28.
    const double labelWidth = 190, barWidth = kWidth - 2 * kMargin - labelWidth - 60, barHeight = 14;
    for (auto& s : r.sections) {
        // Title, bar and figures are placed from the same `y`, so the row is reserved in one
        // piece.
        p.NeedRoom(barHeight + 8);
        p.Font(9.5, false);
        p.Colour(kInk);
        p.TextAt(kMargin, p.y + 11, s.title);
        double x = kMargin + labelWidth;
        p.Colour(kTrack);
        cairo_rectangle(p.cr(), x, p.y, barWidth, barHeight);
        cairo_fill(p.cr());
        // The cast avoids integer division, which would make any partial score 0. With 3 of 4
        // points the bar is 0.75 * 245.28 = 183.96 long.
        double share = s.offered > 0 ? static_cast<double>(s.points) / s.offered : 0;
        p.Colour(kBar);
        cairo_rectangle(p.cr(), x, p.y, barWidth * std::clamp(share, 0.0, 1.0), barHeight);
        cairo_fill(p.cr());
        p.Colour(kInk);
        p.TextAt(x + barWidth + 8, p.y + 11, fmt::format("{} / {}", s.points, s.offered));
        p.y += barHeight + 8;
    }
}

void Timeline(Page& p, const DebriefReport& r) {
    p.Gap(10);
    p.Paragraph("Key actions", kMargin, 13, true);
    const double height = 120;
    p.NeedRoom(height);
    // Read after NeedRoom, which may have moved `y` to a new page. The block is placed from `top`
    // and does not advance `y` as it draws.
    double top = p.y, axis = top + 60, left = kMargin + 10, right = kWidth - kMargin - 10;
    // At least 1, so a run that took no time does not divide by zero in xAt.
    double span = std::max(r.timeTaken(), 1.0);
    // The axis runs from 60 to 535.28, so a time a quarter into the run lands at 60 + 0.25 *
    // 475.28 = 178.82. Times outside the run are held at the ends.
    auto xAt = [&](double t) { return left + (right - left) * std::clamp((t - r.startTime) / span, 0.0, 1.0); };
    p.Colour(kMuted);
    cairo_set_line_width(p.cr(), 1.5);
    cairo_move_to(p.cr(), left, axis);
    cairo_line_to(p.cr(), right, axis);
    cairo_stroke(p.cr());
    p.Font(8, false);
    p.TextAt(left, axis + 56, "start");
    std::string end = DebriefReport::FormatDuration(r.timeTaken());
    // Moved left by its own width so that it ends where the axis ends.
    p.TextAt(right - p.TextWidth(end), axis + 56, end);
    int n = 0;
    for (auto& k : r.keyActions) {
        // A missed action is a cross at its last try, or at the end when it was never tried.
        double x = k.done || k.time > 0 ? xAt(k.time) : right;
        // `n` is raised here, so the label distances below work with the count including this
        // action.
        bool above = n++ % 2 == 0;
        p.Colour(k.done ? kRight : kWrong);
        cairo_new_path(p.cr());  // text leaves a current point that an arc would join
        if (k.done) {
            cairo_arc(p.cr(), x, axis, 4.5, 0, 6.2832);
            cairo_fill(p.cr());
        } else {
            cairo_set_line_width(p.cr(), 2);
            cairo_move_to(p.cr(), x - 4, axis - 4), cairo_line_to(p.cr(), x + 4, axis + 4);
            // The second move_to starts a separate line, so one stroke draws both arms of the
            // cross.
            cairo_move_to(p.cr(), x - 4, axis + 4), cairo_line_to(p.cr(), x + 4, axis - 4);
            cairo_stroke(p.cr());
        }
        std::string label = k.done ? fmt::format("{} ({})", k.name, DebriefReport::FormatDuration(k.time - r.startTime))
                                   : k.name + " (missed)";
        double w = p.TextWidth(label);
        // Centred on the mark, then shifted where needed to stay between the margins.
        double lx = std::clamp(x - w / 2, kMargin, kWidth - kMargin - w);
        // Neighbouring labels differ in side or distance so that they overlap less. Those above
        // sit 12, 23 and 34 points over the axis in turn; those below sit 29, 40 and 18 under it,
        // clear of the start and end texts at 56.
        double ly = above ? axis - 12 - 11 * ((n / 2) % 3) : axis + 18 + 11 * ((n / 2) % 3);
        p.TextAt(lx, ly, label);
    }
    // Puts the cursor below the whole block, however many labels were drawn.
    p.y = top + height;
}

void Items(Page& p, const DebriefReport& r) {
    p.Paragraph("Item by item", kMargin, 13, true);
    // Numbered from 1 in report order, as in the panel's list, so an item has the same number in
    // both.
    int number = 0;
    for (auto& i : r.items) {
        p.NeedRoom(90);  // a heading never sits alone at the foot of a page
        p.Gap(6);
        p.Paragraph(fmt::format("{}. {}{}", ++number, i.exercise ? "Exercise: " : "", i.question), kMargin, 10.5, true);
        if (!i.reached) p.Paragraph("Not reached in this attempt.", kMargin + 12, 9.5, false, kWrong);
        for (auto& t : i.tries)
            p.Paragraph(fmt::format("Try {}: {}", t.number, t.correct ? "right" : "wrong"), kMargin + 12, 9.5, false,
                        t.correct ? kRight : kWrong);
        p.Paragraph("Expected: " + i.rightAnswer, kMargin + 12, 9.5);
        if (!i.rationale.empty()) p.Paragraph("Why: " + i.rationale, kMargin + 12, 9.5, false, kMuted);
        p.Paragraph(fmt::format("Points: {} of {}", i.points, i.offered), kMargin + 12, 9.5, true);
    }
}

}  // namespace

bool DebriefPdf::Write(const DebriefReport& r, const std::string& file, std::string* error) {
    cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), kWidth, kHeight);
    // Cairo reports a file it cannot open through the status of a surface object, not a null
    // pointer, so that object is destroyed on this path too.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        if (error) *error = file + ": " + cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, ("Debrief: " + r.title).c_str());
    cairo_t* cr = cairo_create(surface);
    Page p(cr);
    p.Paragraph("Debrief: " + r.title, kMargin, 18, true);
    p.Paragraph(fmt::format("Score {} of {}    Time taken {}", r.points, r.offered, DebriefReport::FormatDuration(r.timeTaken())),
                kMargin, 11, false, kMuted);
    p.Gap(12);
    Chart(p, r);
    Timeline(p, r);
    Items(p, r);
    p.Gap(10);
    // Keeps the heading together with the first sources.
    p.NeedRoom(60);
    p.Paragraph("Sources", kMargin, 13, true);
    for (auto& s : r.sources) p.Paragraph(s, kMargin + 12, 9.5);
    p.Gap(10);
    p.Paragraph("Reflection", kMargin, 13, true);
    p.Paragraph(r.reflectionQuestion, kMargin + 12, 10, false, kMuted);
    // Without an answer the question still stands in the PDF.
    if (!r.reflection.empty()) p.Paragraph(r.reflection, kMargin + 12, 10);
    // Emits the last page; NewPage has emitted the ones before it.
    cairo_show_page(cr);
    // Must be read before the context is destroyed; it holds the first error from any drawing call
    // above.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Completes the file, so the surface status is read after it to catch a failed write. A
    // drawing error found earlier takes precedence.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    // Nothing else draws with cairo: its font caches are let go, so an export holds no memory
    // after it is done (and the leak checker of the tests sees none).
    cairo_debug_reset_static_data();
    // Comes after cairo's reset, because cairo's font caches hold fontconfig objects, and both
    // wait until the context and surface are destroyed.
    FcFini();
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = file + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}
#endif

}  // namespace ward
