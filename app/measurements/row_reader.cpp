#include "row_reader.h"

#include "reading_error.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ios>
#include <istream>
#include <string>
#include <string_view>

namespace morvo {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Whether a row of numbers is separated by blanks, its decimal commas
// being no separators: "120,5 45,2", but not "120, 45" or "dd,dip".
bool decimal_commas_between_blanks(std::string_view row)
{
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t tokens = 0, commas = 0;
    std::size_t i = 0;
    for (;;) {
        while (i < row.size() && (row[i] == ' ' || row[i] == '\t'))
            ++i;
        if (i >= row.size() || row[i] == '#')
            break;
        const std::size_t begin = i;
        std::size_t commas_here = 0;
        for (; i < row.size() && row[i] != ' ' && row[i] != '\t' && row[i] != '#'; ++i) {
            const char c = row[i];
            if (c == ',') {
                if (i == begin || i + 1 >= row.size() || !is_digit(row[i - 1]) || !is_digit(row[i + 1]))
                    return false;
                ++commas_here;
            } else if (!is_digit(c) && c != '.' && c != '+' && c != '-' && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
                return false;
            }
        }
        if (commas_here > 1)
            return false;
        commas += commas_here;
        ++tokens;
    }
    return tokens >= 2 && commas > 0;
}

// The length of the UTF-8 character at the start of `text`, or 0 when
// its bytes are not one (a stray byte, an overlong form, a surrogate, or a
// character past U+10FFFF).
std::size_t utf8_length(std::string_view text)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

// Whether the bytes are all ASCII: eight at a time, as most texts are.
bool all_ascii(const char* bytes, std::size_t size)
{
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + sizeof seen <= size; i += sizeof seen) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, sizeof word);
        seen |= word;
    }
    for (; i < size; ++i)
        seen |= static_cast<unsigned char>(bytes[i]);
    return (seen & 0x8080808080808080U) == 0;
}

void append_utf8(std::uint32_t c, char* out, std::size_t& at)
{
    const auto put = [&](std::uint32_t byte) { out[at++] = static_cast<char>(byte); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

}  // namespace

RowReader::RowReader(std::istream& in, std::string_view source) : in_(in), source_(source), chunk_(64 * 1024) {}

bool RowReader::next()
{
    for (;;) {
        row_.clear();
        if (!read_line())
            return false;
        row_line_ = line_;
        if (line_ == 1 && row_.starts_with(byte_order_mark))
            row_.erase(0, byte_order_mark.size());
        const bool choosing = separators_ == Separators::undecided;
        if (choosing)
            choose_separators();
        split();
        const bool has_text = std::any_of(fields_.begin(), fields_.end(), [](std::string_view f) { return !f.empty(); });
        if (!has_text) {
            // A blank or comment line tells nothing of the separator.
            if (choosing)
                separators_ = Separators::undecided;
            continue;
        }
        return true;
    }
}

// Reads the next block of the text into the chunk; false at its end.
bool RowReader::fill_chunk()
{
    for (;;) {
        if (encoding_ != Encoding::utf8) {
            chunk_begin_ = 0;
            chunk_end_ = read_utf16(chunk_.size());
            // UTF-8 made from UTF-16 is UTF-8: no line of it needs a check.
            chunk_ascii_ = true;
            if (chunk_end_ > 0)
                return true;
            if (text_ended_)
                return false;
            continue;
        }
        if (text_ended_)
            return false;
        in_.read(chunk_.data(), static_cast<std::streamsize>(chunk_.size()));
        if (in_.bad())
            throw reading_error(source_, line_ + 1, 0, "cannot be read");
        chunk_begin_ = 0;
        chunk_end_ = static_cast<std::size_t>(in_.gcount());
        text_ended_ = chunk_end_ < chunk_.size();
        if (!text_started_) {
            text_started_ = true;
            const auto first = static_cast<unsigned char>(chunk_end_ >= 2 ? chunk_[0] : 0);
            const auto second = static_cast<unsigned char>(chunk_end_ >= 2 ? chunk_[1] : 0);
            if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF)) {
                encoding_ = first == 0xFF ? Encoding::utf16_little_endian : Encoding::utf16_big_endian;
                utf16_.assign(chunk_.begin() + 2, chunk_.begin() + static_cast<std::ptrdiff_t>(chunk_end_));
                chunk_end_ = 0;
                continue;
            }
        }
        // A block of nothing but ASCII spares its lines the UTF-8 check.
        chunk_ascii_ = all_ascii(chunk_.data(), chunk_end_);
        return chunk_end_ > 0;
    }
}

// Turns the UTF-16 text read, and as much more as it takes, into at most
// `room` bytes of UTF-8 at the start of the chunk; returns how many. A
// character cut at a block's end waits for the rest of it.
std::size_t RowReader::read_utf16(std::size_t room)
{
    const std::size_t block = chunk_.size() / 2;
    if (!text_ended_ && utf16_.size() < block) {
        const std::size_t had = utf16_.size();
        utf16_.resize(block);
        in_.read(reinterpret_cast<char*>(utf16_.data() + had), static_cast<std::streamsize>(block - had));
        if (in_.bad())
            throw reading_error(source_, line_ + 1, 0, "cannot be read");
        const auto got = static_cast<std::size_t>(in_.gcount());
        utf16_.resize(had + got);
        text_ended_ = got < block - had;
    }
    const bool little = encoding_ == Encoding::utf16_little_endian;
    const auto unit = [&](std::size_t i) -> std::uint32_t {
        const std::uint32_t a = utf16_[i], b = utf16_[i + 1];
        return little ? a | (b << 8) : (a << 8) | b;
    };
    const auto refuse = [this] {
        throw reading_error(source_, static_cast<std::int64_t>(utf16_line_), 0,
                            "the text is not the UTF-16 its byte-order mark says it is");
    };
    std::size_t in = 0, out = 0;
    while (in + 2 <= utf16_.size() && out + 4 <= room) {
        std::uint32_t c = unit(in);
        std::size_t used = 2;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (in + 4 > utf16_.size()) {
                if (text_ended_)
                    refuse();
                break;
            }
            const std::uint32_t low = unit(in + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                refuse();
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            used = 4;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            refuse();
        }
        if (c == '\n' && !utf16_after_cr_)
            ++utf16_line_;
        if (c == '\r')
            ++utf16_line_;
        utf16_after_cr_ = c == '\r';
        append_utf8(c, chunk_.data(), out);
        in += used;
    }
    utf16_.erase(utf16_.begin(), utf16_.begin() + static_cast<std::ptrdiff_t>(in));
    if (text_ended_ && out == 0 && !utf16_.empty())
        refuse();
    return out;
}

// Refuses a line that is not UTF-8 text, naming it.
void RowReader::check_utf8(std::size_t from) const
{
    const std::string_view line = std::string_view(row_).substr(from);
    std::size_t i = 0;
    for (;;) {
        // Eight bytes at a time while they are ASCII, as most are.
        for (std::uint64_t word = 0; i + sizeof word <= line.size(); i += sizeof word) {
            std::memcpy(&word, line.data() + i, sizeof word);
            if ((word & 0x8080808080808080U) != 0)
                break;
        }
        while (i < line.size() && static_cast<unsigned char>(line[i]) < 0x80)
            ++i;
        if (i >= line.size())
            return;
        const std::size_t length = utf8_length(line.substr(i));
        if (length == 0) {
            constexpr const char* hex = "0123456789ABCDEF";
            const auto value = static_cast<unsigned char>(line[i]);
            const std::string byte{'0', 'x', hex[value >> 4], hex[value & 0xF]};
            throw reading_error(source_, line_, 0,
                                "the file is not UTF-8 text (byte " + byte + " here is not UTF-8): save it as UTF-8");
        }
        i += length;
    }
}

// Appends the next line of the text to the row, without its line break and
// without the carriage return of a CRLF; false at the end of the text.
bool RowReader::read_line()
{
    // A row too long is told at the line it starts on, though it may have
    // gone on over several lines inside a quoted field.
    const std::int64_t row_start = row_.empty() ? line_ + 1 : row_line_;
    const std::size_t line_start = row_.size();
    bool ascii = true;
    bool any = false;
    for (;;) {
        if (chunk_begin_ == chunk_end_ && !fill_chunk()) {
            // The last line, without a line break.
            if (!any)
                return false;
            break;
        }
        // The line feed of a CRLF whose carriage return ended the line
        // before, at the end of a block.
        ascii = ascii && chunk_ascii_;
        if (newline_ends_last_line_) {
            newline_ends_last_line_ = false;
            if (chunk_[chunk_begin_] == '\n' && ++chunk_begin_ == chunk_end_)
                continue;
        }
        const char* begin = chunk_.data() + chunk_begin_;
        const auto size = chunk_end_ - chunk_begin_;
        const auto* line_break = static_cast<const char*>(std::memchr(begin, '\n', size));
        // A carriage return alone ends a line too, as older spreadsheets
        // end theirs; one just before a line feed is the CRLF's.
        const char* limit = line_break != nullptr ? line_break : begin + size;
        if (const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', static_cast<std::size_t>(limit - begin)));
            cr != nullptr && (cr + 1 < limit || line_break == nullptr)) {
            row_.append(begin, static_cast<std::size_t>(cr - begin));
            chunk_begin_ += static_cast<std::size_t>(cr - begin) + 1;
            // At the block's end, a line feed may follow in the next one.
            newline_ends_last_line_ = cr + 1 == limit;
            break;
        }
        if (line_break == nullptr) {
            // The line goes on in the next block.
            row_.append(begin, size);
            chunk_begin_ = chunk_end_;
            any = true;
            if (row_.size() > longest_row)
                throw reading_error(source_, row_start, 0, "the row is longer than 1 MiB");
            continue;
        }
        row_.append(begin, static_cast<std::size_t>(line_break - begin));
        chunk_begin_ += static_cast<std::size_t>(line_break - begin) + 1;
        break;
    }
    ++line_;
    if (row_.size() > longest_row)
        throw reading_error(source_, row_start, 0, "the row is longer than 1 MiB");
    if (!row_.empty() && row_.back() == '\r')
        row_.pop_back();
    if (!ascii)
        check_utf8(line_start);
    return true;
}

// The separator the first row with a field tells, from its text outside
// quotes and before a comment.
void RowReader::choose_separators()
{
    bool semicolon = false, tab = false, comma = false, in_quotes = false;
    for (const char c : row_) {
        if (c == '"') {
            in_quotes = !in_quotes;
        } else if (!in_quotes) {
            if (c == '#')
                break;
            semicolon = semicolon || c == ';';
            tab = tab || c == '\t';
            comma = comma || c == ',';
        }
    }
    if (semicolon)
        separators_ = Separators::semicolons;
    else if (tab)
        separators_ = Separators::tabs;
    else if (comma && !decimal_commas_between_blanks(row_))
        separators_ = Separators::commas;
    else
        separators_ = Separators::blanks;
    // What ends a field's text: its separator, a comment, and blanks
    // where blanks separate.
    field_stops_.fill(false);
    field_stops_['#'] = true;
    if (const char c = separator(); c != '\0')
        field_stops_[static_cast<unsigned char>(c)] = true;
    else
        for (const char c : {' ', '\t', '\v', '\f'})
            field_stops_[static_cast<unsigned char>(c)] = true;
}

// The separator's character; none ('\0') where runs of blanks separate.
char RowReader::separator() const
{
    switch (separators_) {
    case Separators::semicolons: return ';';
    case Separators::tabs: return '\t';
    case Separators::commas: return ',';
    case Separators::blanks:
    case Separators::undecided: break;
    }
    return '\0';
}

void RowReader::split()
{
    spans_.clear();
    unquoted_.clear();
    // Held apart from the members, so that the loops below need not read
    // them again after every field they store; a quoted field over several
    // lines grows the row, and they are taken again after it.
    const char separator_char = separator();
    const bool blanks = separator_char == '\0';
    const bool tab_is_blank = separator_char != '\t';
    const std::array<bool, 256>& stops = field_stops_;
    const char* text = row_.data();
    std::size_t size = row_.size();
    const auto is_separator = [separator_char](char c) { return c == separator_char && c != '\0'; };
    const auto is_blank = [tab_is_blank](char c) {
        return c == ' ' || c == '\v' || c == '\f' || (c == '\t' && tab_is_blank);
    };
    std::size_t i = 0;
    const auto skip_blanks = [&] {
        while (i < size && is_blank(text[i]))
            ++i;
    };
    const auto at_end = [&] { return i >= size || text[i] == '#'; };
    bool after_separator = false;
    for (;;) {
        skip_blanks();
        if (at_end()) {
            if (after_separator)
                spans_.push_back({false, i, i});
            break;
        }
        if (is_separator(text[i])) {
            spans_.push_back({false, i, i});
            ++i;
            after_separator = true;
            continue;
        }
        if (text[i] == '"') {
            const std::size_t begin = unquoted_.size();
            i = read_quoted(i + 1);
            text = row_.data();
            size = row_.size();
            spans_.push_back({true, begin, unquoted_.size()});
        } else {
            const std::size_t begin = i;
            while (i < size && !stops[static_cast<unsigned char>(text[i])])
                ++i;
            std::size_t end = i;
            while (end > begin && is_blank(text[end - 1]))
                --end;
            spans_.push_back({false, begin, end});
        }
        const std::size_t field_end = i;
        skip_blanks();
        if (at_end())
            break;
        if (is_separator(text[i])) {
            ++i;
            after_separator = true;
        } else if (blanks && i != field_end) {
            after_separator = false;
        } else {
            throw reading_error(source_, row_line_, static_cast<std::int64_t>(spans_.size()),
                                "text after the closing quote: " + quoted(std::string_view(row_).substr(i)));
        }
    }
    fields_.clear();
    for (const Span& span : spans_) {
        const std::string& from = span.quoted ? unquoted_ : row_;
        fields_.emplace_back(from.data() + span.begin, span.end - span.begin);
    }
}

// Reads a quoted field from just after its opening quote into unquoted_,
// over as many lines as it takes; returns the index after its closing quote.
std::size_t RowReader::read_quoted(std::size_t i)
{
    for (;;) {
        if (i >= row_.size()) {
            row_ += '\n';
            if (!read_line())
                throw reading_error(source_, row_line_, static_cast<std::int64_t>(spans_.size() + 1),
                                    "the quote that opens this field is never closed");
            continue;
        }
        const char c = row_[i];
        if (c == '"') {
            if (i + 1 < row_.size() && row_[i + 1] == '"') {
                unquoted_ += '"';
                i += 2;
                continue;
            }
            return i + 1;
        }
        unquoted_ += c;
        ++i;
    }
}

}  // namespace morvo
