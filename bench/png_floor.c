/*
 * png_floor: what the PNG of a data figure costs at the least, for
 * scripts/bench to hold morvo-net's process against. It draws what the data
 * add to morvo-net's screen picture (lines as circle symbols, planes as
 * great circles) the way morvo-net draws them, onto the picture of the same
 * figure without its measurements, and writes the very same PNG bytes.
 *
 *     png_floor prepare BASE.png BASE.raw
 *         Decodes the picture of the figure without its measurements into
 *         raw pixels, untimed. That picture is morvo-net's of a data set of
 *         the same kind with no rows: not the bare net, whose lines are
 *         black where behind data they are grey, and which has no "N" over
 *         it. The "N" is written after the data, but well above where any
 *         of them lies, so drawing the data over it leaves the same pixels.
 *     png_floor lines|planes BASE.raw DATA.csv OUT.png
 *         Reads the raw picture, the measurements (one header row, then
 *         "a,b" rows of plain decimals), projects and draws them, and writes
 *         the PNG.
 *
 * Plain C, libc, libm and libdeflate (libpng for prepare alone). The
 * projection, the rounding, the one-pixel lines, the circle's pixels, the
 * filters and the deflating are those of app/measurements/geometry.cpp,
 * degree_sine_cosine.h, app/projection/projection.h, app/runtime/arithmetic.h,
 * app/qt_surface/pixel_lines.cpp and app/export/png_writer.cpp; any change
 * there shows as a difference of bytes in scripts/bench.
 */
/* madvise and its huge pages are the system's own, beyond POSIX. */
#define _DEFAULT_SOURCE

#include <libdeflate.h>
#include <png.h>

#include <errno.h>
#include <fcntl.h>
#include <float.h>
#include <math.h>
#include <setjmp.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#if defined(__FAST_MATH__) || !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "png_floor reckons as morvo-net does only with every double operation rounded to double"
#endif

/* The screen picture's net (app/net/net.cpp screen_net): radius 300 pixels
 * at the centre of the 680 x 680 picture, one pixel a unit. */
static const double net_centre_x = 340.0;
static const double net_centre_y = 340.0;
static const double net_radius = 300.0;
static const double net_scale = 1.0;

/* The first colour of the palette (app/figure/data_sets.cpp), which the
 * one data set takes. */
enum { data_red = 0x00, data_green = 0x72, data_blue = 0xB2 };

/* The circle symbol at the screen's size (6 pixels, so h = 3): the pixels
 * Qt's stamp of it covers, row by row, relative to the symbol's point, as
 * morvo-net draws one circle over the figure without measurements (the
 * pixels that change). */
struct StampRun {
    int dy;
    int dx;
    int length;
};
static const struct StampRun circle_runs[] = {
    {-3, -2, 4}, {-2, -3, 6}, {-1, -3, 6}, {0, -3, 6}, {1, -3, 6}, {2, -2, 4},
};
/* A symbol is stamped only where the stamp's box, margin and all, lies
 * within the picture (qt_canvas.cpp draw_stamped): from 6 pixels left of
 * and above the point to 5 pixels right of and below it. */
static const int stamp_reach_before = 6;
static const int stamp_reach_after = 5;

/* libdeflate's level in app/export/png_writer.cpp. */
static const int deflate_level = 4;

struct Picture {
    uint32_t width;
    uint32_t height;
    uint32_t x_dots_per_metre;
    uint32_t y_dots_per_metre;
    uint8_t* rgb; /* width * height pixels of 3 bytes */
};

static void fail(const char* what)
{
    fprintf(stderr, "png_floor: %s\n", what);
    exit(1);
}

static void fail_on(const char* what, const char* path)
{
    fprintf(stderr, "png_floor: %s %s: %s\n", what, path, strerror(errno));
    exit(1);
}

/* --- files --- */

/* Memory for a large buffer written through once, on huge pages where the
 * system gives them, as morvo-net takes its picture's (page_memory.cpp):
 * on small pages each fresh one costs a fault. */
static uint8_t* big_buffer(size_t bytes)
{
    const size_t huge_page = (size_t)2 << 20;
    const size_t rounded = (bytes + huge_page - 1) / huge_page * huge_page;
    uint8_t* memory = aligned_alloc(huge_page, rounded == 0 ? huge_page : rounded);
    if (memory == NULL)
        fail("not enough memory");
#ifdef MADV_HUGEPAGE
    madvise(memory, rounded, MADV_HUGEPAGE);
#endif
    return memory;
}

static int open_to_read(const char* path)
{
    const int fd = open(path, O_RDONLY);
    if (fd < 0)
        fail_on("cannot open", path);
    return fd;
}

/* Reads up to `room` bytes, as many as there are; 0 at the end. */
static size_t read_some(int fd, uint8_t* into, size_t room, const char* path)
{
    for (;;) {
        const ssize_t n = read(fd, into, room);
        if (n >= 0)
            return (size_t)n;
        if (errno != EINTR)
            fail_on("cannot read", path);
    }
}

/* The whole file, in one read where the system allows. */
static uint8_t* read_file(const char* path, size_t* size)
{
    const int fd = open_to_read(path);
    struct stat st;
    if (fstat(fd, &st) != 0)
        fail_on("cannot read", path);
    const size_t expected = (size_t)st.st_size;
    uint8_t* bytes = big_buffer(expected);
    size_t got = 0;
    for (size_t n = 1; got < expected && n > 0; got += n)
        n = read_some(fd, bytes + got, expected - got, path);
    close(fd);
    *size = got;
    return bytes;
}

static void write_file(const char* path, const uint8_t* bytes, size_t size)
{
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        fail_on("cannot write", path);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail_on("cannot write", path);
        done += (size_t)n;
    }
    if (close(fd) != 0)
        fail_on("cannot write", path);
}

static void put_u32(uint8_t* at, uint32_t value)
{
    at[0] = (uint8_t)(value >> 24);
    at[1] = (uint8_t)(value >> 16);
    at[2] = (uint8_t)(value >> 8);
    at[3] = (uint8_t)value;
}

static uint32_t get_u32(const uint8_t* at)
{
    return ((uint32_t)at[0] << 24) | ((uint32_t)at[1] << 16) | ((uint32_t)at[2] << 8) | (uint32_t)at[3];
}

/* The raw picture: "MRAW", width, height and the two resolutions, each four
 * bytes big-endian, then the RGB pixels row after row. */
static const char raw_magic[4] = {'M', 'R', 'A', 'W'};
enum { raw_header_size = 20 };

/* The picture of a raw file's bytes, its pixels where they lie. */
static struct Picture raw_picture(uint8_t* bytes, size_t size)
{
    if (size < raw_header_size || memcmp(bytes, raw_magic, sizeof raw_magic) != 0)
        fail("not a raw picture made by png_floor prepare");
    const struct Picture picture = {get_u32(bytes + 4), get_u32(bytes + 8), get_u32(bytes + 12), get_u32(bytes + 16),
                                    bytes + raw_header_size};
    if ((uint64_t)picture.width * picture.height * 3 != size - raw_header_size)
        fail("the raw picture is cut short");
    return picture;
}

static int prepare(const char* png_path, const char* raw_path)
{
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png_path))
        fail(image.message);
    image.format = PNG_FORMAT_RGB;
    const size_t pixels = PNG_IMAGE_SIZE(image);
    uint8_t* out = malloc(raw_header_size + pixels);
    if (out == NULL)
        fail("not enough memory");
    if (!png_image_finish_read(&image, NULL, out + raw_header_size, 0, NULL))
        fail(image.message);

    /* The resolution, which png_image leaves out, from the pHYs chunk. */
    FILE* in = fopen(png_path, "rb");
    if (in == NULL)
        fail_on("cannot open", png_path);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png == NULL ? NULL : png_create_info_struct(png);
    if (info == NULL)
        fail("not enough memory");
    if (setjmp(png_jmpbuf(png)))
        fail("cannot read the PNG's header");
    png_init_io(png, in);
    png_read_info(png, info);
    /* Either is 0 unless the PNG gives its resolution in dots a metre. */
    const uint32_t x_dots = png_get_x_pixels_per_meter(png, info);
    const uint32_t y_dots = png_get_y_pixels_per_meter(png, info);
    if (x_dots == 0 || y_dots == 0)
        fail("the PNG tells no resolution in dots a metre");
    png_destroy_read_struct(&png, &info, NULL);
    fclose(in);

    memcpy(out, raw_magic, sizeof raw_magic);
    put_u32(out + 4, image.width);
    put_u32(out + 8, image.height);
    put_u32(out + 12, x_dots);
    put_u32(out + 16, y_dots);
    write_file(raw_path, out, raw_header_size + pixels);
    free(out);
    return 0;
}

/* --- the measurements --- */

/* A plain decimal such as "123.45", as morvo-net reads it (angle_text.cpp
 * plain_decimal): its digits as a whole number, divided once by the exact
 * power of ten of its decimals. Returns where it stops, NULL when the text
 * there is no such number. */
static const char* plain_decimal(const char* at, const char* end, double* value)
{
    static const double powers_of_ten[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    uint64_t digits = 0;
    int count = 0, decimals = 0, point = 0;
    for (; at < end; ++at) {
        const char c = *at;
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + (uint64_t)(c - '0');
            ++count;
            decimals += point;
        } else if (c == '.' && !point) {
            point = 1;
        } else {
            break;
        }
    }
    if (count == 0 || count > 15)
        return NULL;
    *value = (double)digits / powers_of_ten[decimals];
    return at;
}

/* An azimuth brought to 0 <= azimuth < 360 (measurement.h). */
static double normalised_azimuth(double degrees)
{
    if (degrees >= 0.0 && degrees < 360.0)
        return degrees + 0.0;
    const double a = fmod(degrees, 360.0);
    const double up = a < 0 ? a + 360.0 : a;
    return up >= 360.0 ? 0.0 : up + 0.0;
}

/* What is done with each row: an azimuth from 0 to 360, normalised, and an
 * angle from 0 to 90. */
typedef void (*RowUse)(const struct Picture* picture, double azimuth, double angle);

/* The text is read a block at a time, each row used as soon as it is read:
 * neither the text nor its measurements are held. */
enum { csv_block = 1 << 16 };

static void refuse_row(const char* path, size_t line)
{
    fprintf(stderr, "png_floor: %s, line %zu: not a row of two plain decimals\n", path, line);
    exit(1);
}

/* Uses the rows of whole lines in [at, end); *line counts them, the
 * header (line 1) passed over. */
static void use_rows(const char* at, const char* end, size_t* line, const char* path, const struct Picture* picture,
                     RowUse use)
{
    while (at < end) {
        const char* line_end = memchr(at, '\n', (size_t)(end - at));
        if (line_end == NULL)
            line_end = end;
        if (++*line > 1 && line_end != at) {
            double a = 0, b = 0;
            const char* after = plain_decimal(at, line_end, &a);
            if (after == NULL || after == line_end || *after != ',')
                refuse_row(path, *line);
            after = plain_decimal(after + 1, line_end, &b);
            if (after != NULL && after < line_end && *after == '\r')
                ++after;
            if (after != line_end || !(a <= 360.0 && b <= 90.0))
                refuse_row(path, *line);
            use(picture, normalised_azimuth(a), b + 0.0);
        }
        at = line_end + 1;
    }
}

static void read_rows(const char* path, const struct Picture* picture, RowUse use)
{
    static char block[csv_block];
    const int fd = open_to_read(path);
    size_t have = 0, line = 0;
    for (;;) {
        const size_t got = read_some(fd, (uint8_t*)block + have, sizeof block - have, path);
        have += got;
        /* Whole lines only, but for the text's last. */
        size_t whole = have;
        if (got > 0) {
            while (whole > 0 && block[whole - 1] != '\n')
                --whole;
            if (whole == 0 && have == sizeof block)
                refuse_row(path, line + 1);
        }
        use_rows(block, block + whole, &line, path, picture, use);
        memmove(block, block + whole, have - whole);
        have -= whole;
        if (got == 0)
            break;
    }
    close(fd);
}

/* --- geometry --- */

struct SineCosine {
    double sine;
    double cosine;
};

/* degree_sine_cosine.h, step for step: the angle within 45 degrees of a
 * whole number of right angles, then the series. */
static void sine_cosine_of_degrees(const double degrees[2], struct SineCosine out[2])
{
    const double shift = 0x1.8p52;
    static const double s[8] = {-1.0 / 6,         1.0 / 120,         -1.0 / 5040,          1.0 / 362880,
                                -1.0 / 39916800, 1.0 / 6227020800, -1.0 / 1307674368000, 1.0 / 355687428096000};
    static const double c[8] = {1.0 / 24,         -1.0 / 720,          1.0 / 40320,          -1.0 / 3628800,
                                1.0 / 479001600, -1.0 / 87178291200, 1.0 / 20922789888000, -1.0 / 6402373705728000};
    const double pi = 3.141592653589793;
    double quarters[2], sine[2], cosine[2];
    for (int i = 0; i < 2; ++i) {
        quarters[i] = (degrees[i] * (1.0 / 90) + shift) - shift;
        const double x = (degrees[i] - quarters[i] * 90) * (pi / 180);
        const double z = x * x;
        const double z2 = z * z;
        const double z4 = z2 * z2;
        sine[i] = x + x * z * ((s[0] + s[1] * z) + z2 * (s[2] + s[3] * z) + z4 * ((s[4] + s[5] * z) + z2 * (s[6] + s[7] * z)));
        cosine[i] = (1.0 - 0.5 * z) + z2 * ((c[0] + c[1] * z) + z2 * (c[2] + c[3] * z) + z4 * ((c[4] + c[5] * z) + z2 * (c[6] + c[7] * z)));
    }
    for (int i = 0; i < 2; ++i) {
        if (!(fabs(degrees[i]) < 0x1p40)) {
            const double radians = degrees[i] * (pi / 180);
            out[i].sine = sin(radians);
            out[i].cosine = cos(radians);
            continue;
        }
        const int64_t turns = (int64_t)quarters[i] & 3;
        const double along = (turns & 1) != 0 ? cosine[i] : sine[i];
        const double across = (turns & 1) != 0 ? sine[i] : cosine[i];
        out[i].sine = (turns & 2) != 0 ? 0.0 - along : along;
        out[i].cosine = turns == 1 || turns == 2 ? 0.0 - across : across;
    }
}

struct Direction {
    double east;
    double north;
    double down;
};

/* The unit vector of a line by its trend and plunge (geometry.cpp). */
static struct Direction direction(double trend, double plunge)
{
    const double degrees[2] = {trend, plunge};
    struct SineCosine sc[2];
    sine_cosine_of_degrees(degrees, sc);
    return (struct Direction){sc[1].cosine * sc[0].sine, sc[1].cosine * sc[0].cosine, sc[1].sine};
}

static struct Direction horizontal(double azimuth)
{
    const double degrees[2] = {azimuth, 0.0};
    struct SineCosine sc[2];
    sine_cosine_of_degrees(degrees, sc);
    return (struct Direction){sc[0].sine, sc[0].cosine, 0.0};
}

/* The nearest whole number, an exact half to the even one, by the shift
 * arithmetic.h rounds with. */
static int round_to_int(double x)
{
    const double shift = 0x1.8p52;
    const double r = (x + shift) - shift;
    return (int)r;
}

struct Point {
    int x;
    int y;
};

/* The stereographic projection of a lower-hemisphere direction onto the
 * net, in whole pixels (projection.h device_position, then
 * measurement_drawing.cpp device_point). */
static struct Point device_point(struct Direction d)
{
    const double r = net_radius;
    const double x = d.east * r, y = -d.north * r, z = d.down * r;
    const double k = r / (z + r);
    const double u = x * k, v = y * k;
    return (struct Point){round_to_int(net_centre_x + u * net_scale), round_to_int(net_centre_y + v * net_scale)};
}

/* The angles a great circle steps through, a degree or less apart, over
 * one half turn (181 angles) or two (361), both ends included. */
struct Turns {
    int count;
    double cos[361];
    double sin[361];
};

static void make_turns(struct Turns* turns, int half_turns)
{
    const double pi = 3.141592653589793;
    const int steps = (int)ceil(180.0 / 1.0) * half_turns;
    const double step = pi * half_turns / steps;
    turns->count = steps + 1;
    for (int i = 0; i <= steps; ++i) {
        turns->cos[i] = cos(i * step);
        turns->sin[i] = sin(i * step);
    }
}

/* --- drawing --- */

static void set_pixel(const struct Picture* picture, int x, int y)
{
    uint8_t* p = picture->rgb + ((size_t)y * picture->width + (size_t)x) * 3;
    p[0] = data_red;
    p[1] = data_green;
    p[2] = data_blue;
}

/* The one-pixel line from (x0, y0) to (x1, y1), its end left undrawn, by
 * Bresenham's steps along the major axis (pixel_lines.cpp); of a line that
 * reaches outside the picture, the same pixels, those outside left out. */
static void draw_line(const struct Picture* picture, int x0, int y0, int x1, int y1)
{
    const int w = (int)picture->width, h = (int)picture->height;
    const int inside = x0 >= 0 && y0 >= 0 && x0 < w && y0 < h && x1 >= 0 && y1 >= 0 && x1 < w && y1 < h;
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const int step_x = x0 < x1 ? 1 : -1, step_y = y0 < y1 ? 1 : -1;
    const int x_major = dx >= dy;
    const int length = x_major ? dx : dy, rise = x_major ? dy : dx;
    int x = x0, y = y0, error = length / 2;
    if (inside) {
        const ptrdiff_t row = (ptrdiff_t)picture->width * 3;
        const ptrdiff_t along_x = step_x * 3, along_y = step_y * row;
        const ptrdiff_t major = x_major ? along_x : along_y, minor = x_major ? along_y : along_x;
        uint8_t* p = picture->rgb + (ptrdiff_t)y0 * row + (ptrdiff_t)x0 * 3;
        /* Whether a step moves across is as good as random: chosen by a
         * mask rather than a branch. */
        for (int i = 0; i < length; ++i) {
            p[0] = data_red;
            p[1] = data_green;
            p[2] = data_blue;
            error -= rise;
            const int across = -(error < 0);
            p += major + (minor & across);
            error += length & across;
        }
        return;
    }
    for (int i = 0; i < length; ++i) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            set_pixel(picture, x, y);
        if (x_major)
            x += step_x;
        else
            y += step_y;
        error -= rise;
        if (error < 0) {
            if (x_major)
                y += step_y;
            else
                x += step_x;
            error += length;
        }
    }
}

static void stamp_circle(const struct Picture* picture, struct Point p)
{
    if (p.x - stamp_reach_before < 0 || p.y - stamp_reach_before < 0
        || p.x + stamp_reach_after + 1 > (int)picture->width || p.y + stamp_reach_after + 1 > (int)picture->height)
        fail("a symbol reaches the picture's edge, where morvo-net does not stamp it");
    /* The widest run's pixels, each run a copy of its start. */
    static const uint8_t run_pixels[] = {data_red, data_green, data_blue, data_red, data_green, data_blue,
                                         data_red, data_green, data_blue, data_red, data_green, data_blue,
                                         data_red, data_green, data_blue, data_red, data_green, data_blue};
    const size_t row = (size_t)picture->width * 3;
    uint8_t* const centre = picture->rgb + (size_t)p.y * row + (size_t)p.x * 3;
    for (size_t i = 0; i < sizeof circle_runs / sizeof circle_runs[0]; ++i) {
        const struct StampRun run = circle_runs[i];
        memcpy(centre + (ptrdiff_t)run.dy * (ptrdiff_t)row + run.dx * 3, run_pixels, (size_t)run.length * 3);
    }
}

static void draw_line_symbol(const struct Picture* picture, double trend, double plunge)
{
    stamp_circle(picture, device_point(direction(trend, plunge)));
}

/* The angles of a great circle of one half turn and of two. */
static struct Turns half_turn, whole_turn;

/* A plane's great circle, the lower half from its strike through its dip
 * to the opposite strike (geometry.cpp great_circle), as a polyline of
 * one-pixel lines. */
static void draw_great_circle(const struct Picture* picture, double dip_direction, double dip)
{
    const struct Direction strike = horizontal(dip_direction - 90.0);
    const struct Direction down_dip = direction(dip_direction, dip);
    const struct Turns* angles = dip == 0.0 ? &whole_turn : &half_turn;
    const int steps = angles->count - 1;
    /* Every vertex first, then the lines: the vertices' divisions do not
     * wait on one another. */
    struct Point points[361];
    points[0] = device_point(strike);
    for (int j = 1; j < steps; ++j) {
        const double c = angles->cos[j], s = angles->sin[j];
        const double down = s * down_dip.down;
        const struct Direction vertex = {c * strike.east + s * down_dip.east, c * strike.north + s * down_dip.north,
                                         down > 0.0 ? down : 0.0};
        points[j] = device_point(vertex);
    }
    const struct Direction last = angles == &half_turn ? (struct Direction){-strike.east, -strike.north, 0.0} : strike;
    points[steps] = device_point(last);
    for (int j = 1; j <= steps; ++j)
        draw_line(picture, points[j - 1].x, points[j - 1].y, points[j].x, points[j].y);
}

/* --- PNG --- */

static int has_colour(const struct Picture* picture)
{
    const uint8_t* p = picture->rgb;
    const size_t pixels = (size_t)picture->width * picture->height;
    for (size_t i = 0; i < pixels; ++i, p += 3)
        if (p[0] != p[1] || p[1] != p[2])
            return 1;
    return 0;
}

/* The filters' sums go eight bytes at a time, each byte on its own. */
static const uint64_t each_byte = 0x0101010101010101u;
static const uint64_t top_bits = 0x8080808080808080u;
static const uint64_t low_bytes = 0x00FF00FF00FF00FFu;

static uint64_t load8(const uint8_t* at)
{
    uint64_t v;
    memcpy(&v, at, sizeof v);
    return v;
}

static void store8(uint8_t* at, uint64_t v) { memcpy(at, &v, sizeof v); }

/* a - b in each byte, modulo 256, no borrow crossing into the next. */
static uint64_t bytes_minus(uint64_t a, uint64_t b)
{
    return ((a | top_bits) - (b & ~top_bits)) ^ ((a ^ ~b) & top_bits);
}

/* Each byte read as signed, its size: at most 128, no carry. */
static uint64_t byte_sizes(uint64_t v)
{
    const uint64_t negative = (v >> 7) & each_byte;
    return (v ^ (negative * 0xFF)) + negative;
}

/* How far a filtered row is from all zeros, as PNG's heuristic weighs it:
 * its bytes read as signed, summed by size. */
static unsigned long weight(const uint8_t* row, size_t size)
{
    unsigned long sum = 0;
    size_t i = 0;
    while (i + 8 <= size) {
        /* Four sums of 16 bits, emptied before they can overflow. */
        uint64_t lanes = 0;
        for (int words = 0; words < 128 && i + 8 <= size; ++words, i += 8) {
            const uint64_t sizes = byte_sizes(load8(row + i));
            lanes += (sizes & low_bytes) + ((sizes >> 8) & low_bytes);
        }
        sum += (lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48);
    }
    for (; i < size; ++i) {
        const int v = (int8_t)row[i];
        sum += (unsigned long)(v < 0 ? -v : v);
    }
    return sum;
}

/* out = row - other, byte by byte, modulo 256. */
static void minus(uint8_t* out, const uint8_t* row, const uint8_t* other, size_t size)
{
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
        store8(out + i, bytes_minus(load8(row + i), load8(other + i)));
    for (; i < size; ++i)
        out[i] = (uint8_t)(row[i] - other[i]);
}

/* The rows as PNG's filtered scanlines, each by the filter of none, sub
 * and up that leaves it nearest to all zeros, the first of equals kept
 * (png_writer.cpp). */
static uint8_t* filtered_rows(const struct Picture* picture, int channels, size_t* size)
{
    const size_t width = picture->width, height = picture->height;
    const size_t stride = width * (size_t)channels;
    const size_t bpp = (size_t)channels;
    *size = (stride + 1) * height;
    uint8_t* out = big_buffer(*size);
    uint8_t* scratch = calloc(5 * stride, 1);
    if (scratch == NULL)
        fail("not enough memory");
    const uint8_t* previous = scratch; /* zeros above the first row */
    uint8_t* grey_rows[2] = {scratch + stride, scratch + 2 * stride};
    uint8_t* by_sub = scratch + 3 * stride;
    uint8_t* by_up = scratch + 4 * stride;
    uint8_t* at = out;
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* current = picture->rgb + y * width * 3;
        if (channels == 1) {
            uint8_t* grey = grey_rows[y % 2];
            for (size_t x = 0; x < width; ++x)
                grey[x] = current[3 * x];
            current = grey;
        }
        memcpy(by_sub, current, bpp < stride ? bpp : stride);
        if (stride > bpp)
            minus(by_sub + bpp, current + bpp, current, stride - bpp);
        minus(by_up, current, previous, stride);
        const uint8_t* best = current;
        uint8_t filter = 0;
        unsigned long best_weight = weight(current, stride);
        const unsigned long sub_weight = weight(by_sub, stride);
        if (sub_weight < best_weight) {
            best = by_sub;
            filter = 1;
            best_weight = sub_weight;
        }
        if (weight(by_up, stride) < best_weight) {
            best = by_up;
            filter = 2;
        }
        *at++ = filter;
        memcpy(at, best, stride);
        at += stride;
        previous = current;
    }
    free(scratch);
    return out;
}

static uint8_t* put_chunk(uint8_t* at, const char type[4], const uint8_t* data, uint32_t size)
{
    put_u32(at, size);
    memcpy(at + 4, type, 4);
    if (size > 0 && data != at + 8)
        memcpy(at + 8, data, size);
    put_u32(at + 8 + size, (uint32_t)libdeflate_crc32(0, at + 4, (size_t)size + 4));
    return at + 12 + size;
}

static void write_png(const struct Picture* picture, const char* path)
{
    const int channels = has_colour(picture) ? 3 : 1;
    size_t rows_size = 0;
    uint8_t* rows = filtered_rows(picture, channels, &rows_size);
    struct libdeflate_compressor* compressor = libdeflate_alloc_compressor(deflate_level);
    if (compressor == NULL)
        fail("not enough memory");
    const size_t bound = libdeflate_zlib_compress_bound(compressor, rows_size);

    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const size_t around = sizeof signature + (12 + 13) + (12 + 9) + 12 + 12;
    /* Only what the deflating fills is ever touched. */
    uint8_t* file = malloc(around + bound);
    if (file == NULL)
        fail("not enough memory");
    uint8_t* at = file;
    memcpy(at, signature, sizeof signature);
    at += sizeof signature;

    uint8_t header[13];
    put_u32(header, picture->width);
    put_u32(header + 4, picture->height);
    header[8] = 8;                      /* bits a channel */
    header[9] = channels == 1 ? 0 : 2;  /* grey or RGB */
    header[10] = header[11] = header[12] = 0;
    at = put_chunk(at, "IHDR", header, sizeof header);

    uint8_t resolution[9];
    put_u32(resolution, picture->x_dots_per_metre);
    put_u32(resolution + 4, picture->y_dots_per_metre);
    resolution[8] = 1; /* dots a metre */
    at = put_chunk(at, "pHYs", resolution, sizeof resolution);

    /* Deflated straight into its place in the file. */
    const size_t deflated = libdeflate_zlib_compress(compressor, rows, rows_size, at + 8, bound);
    if (deflated == 0)
        fail("the picture does not deflate");
    at = put_chunk(at, "IDAT", at + 8, (uint32_t)deflated);
    at = put_chunk(at, "IEND", NULL, 0);
    libdeflate_free_compressor(compressor);
    free(rows);

    write_file(path, file, (size_t)(at - file));
    free(file);
}

static int draw(const char* kind, const char* raw_path, const char* csv_path, const char* png_path)
{
    const int lines = strcmp(kind, "lines") == 0;
    size_t size = 0;
    uint8_t* raw = read_file(raw_path, &size);
    const struct Picture picture = raw_picture(raw, size);
    if (!lines) {
        make_turns(&half_turn, 1);
        make_turns(&whole_turn, 2);
    }
    read_rows(csv_path, &picture, lines ? draw_line_symbol : draw_great_circle);
    write_png(&picture, png_path);
    free(raw);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 4 && strcmp(argv[1], "prepare") == 0)
        return prepare(argv[2], argv[3]);
    if (argc == 5 && (strcmp(argv[1], "lines") == 0 || strcmp(argv[1], "planes") == 0))
        return draw(argv[1], argv[2], argv[3], argv[4]);
    fputs("usage: png_floor prepare BASE.png BASE.raw\n"
          "       png_floor lines|planes BASE.raw DATA.csv OUT.png\n",
          stderr);
    return 2;
}
