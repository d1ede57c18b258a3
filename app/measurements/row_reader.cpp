#include "row_reader.h"

#include "reading_error.h"

#include <algorithm>
#include <cstring>
#include <ios>

namespace morvo {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

bool is_blank(char c) { return c == ' ' || c == '\v' || c == '\f'; }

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
        split();
        const bool has_text = std::any_of(fields_.begin(), fields_.end(), [](std::string_view f) { return !f.empty(); });
        if (!has_text)
            continue;
        if (separators_ == Separators::undecided) {
            separators_ = semicolon_seen_   ? Separators::semicolons
                          : separator_seen_ ? Separators::commas
                                            : Separators::blanks;
            if (separators_ != Separators::blanks)
                split();
        }
        return true;
    }
}

// Reads the next block of the text into the chunk; false at its end.
bool RowReader::fill_chunk()
{
    if (text_ended_)
        return false;
    in_.read(chunk_.data(), static_cast<std::streamsize>(chunk_.size()));
    if (in_.bad())
        throw reading_error(source_, line_ + 1, 0, "cannot be read");
    chunk_begin_ = 0;
    chunk_end_ = static_cast<std::size_t>(in_.gcount());
    text_ended_ = chunk_end_ < chunk_.size();
    return chunk_end_ > 0;
}

// Appends the next line of the text to the row, without its line break and
// without the carriage return of a CRLF; false at the end of the text.
bool RowReader::read_line()
{
    // A row too long is told at the line it starts on, though it may have
    // gone on over several lines inside a quoted field.
    const std::int64_t row_start = row_.empty() ? line_ + 1 : row_line_;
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
    return true;
}

bool RowReader::is_separator(char c) const
{
    return c == ';' || c == '\t' || (c == ',' && separators_ != Separators::semicolons);
}

bool RowReader::blanks_separate() const
{
    return separators_ == Separators::undecided || separators_ == Separators::blanks;
}

void RowReader::split()
{
    spans_.clear();
    unquoted_.clear();
    semicolon_seen_ = false;
    separator_seen_ = false;
    const bool blanks = blanks_separate();
    std::size_t i = 0;
    const auto skip_blanks = [&] {
        while (i < row_.size() && is_blank(row_[i]))
            ++i;
    };
    const auto at_end = [&] { return i >= row_.size() || row_[i] == '#'; };
    bool after_separator = false;
    for (;;) {
        skip_blanks();
        if (at_end()) {
            if (after_separator)
                spans_.push_back({false, i, i});
            break;
        }
        if (is_separator(row_[i])) {
            semicolon_seen_ = semicolon_seen_ || row_[i] == ';';
            separator_seen_ = true;
            spans_.push_back({false, i, i});
            ++i;
            after_separator = true;
            continue;
        }
        if (row_[i] == '"') {
            const std::size_t begin = unquoted_.size();
            i = read_quoted(i + 1);
            spans_.push_back({true, begin, unquoted_.size()});
        } else {
            const std::size_t begin = i;
            while (i < row_.size() && !is_separator(row_[i]) && row_[i] != '#' && !(blanks && is_blank(row_[i])))
                ++i;
            std::size_t end = i;
            while (end > begin && is_blank(row_[end - 1]))
                --end;
            spans_.push_back({false, begin, end});
        }
        const std::size_t field_end = i;
        skip_blanks();
        if (at_end())
            break;
        if (is_separator(row_[i])) {
            semicolon_seen_ = semicolon_seen_ || row_[i] == ';';
            separator_seen_ = true;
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
        const std::string& text = span.quoted ? unquoted_ : row_;
        fields_.emplace_back(text.data() + span.begin, span.end - span.begin);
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
