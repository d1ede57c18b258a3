#pragma once

// Splits a text of measurements into rows of fields. The first row tells
// how fields are separated: by semicolons (and tabs) when it has one, commas
// then belonging to the fields, as spreadsheets that write decimal commas
// have it, so that "45,5" is refused as a number rather than read as 45 and
// 5; by commas, semicolons or tabs when it has one of those, blanks around
// a field then not being part of it; otherwise by runs of blanks. A
// field may be quoted as in RFC 4180 ("a ""b""", separators and line breaks
// inside); "#" outside quotes starts a comment to the end of the line.
// Blank lines, comments and rows of empty fields are skipped; a UTF-8
// byte-order mark at the start, CRLF line ends and lone carriage returns
// (as older spreadsheets end their lines) are accepted. Only the
// current row is held, so memory does not grow with the text.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace morvo {

class RowReader {
public:
    // Rows longer than this are refused rather than held.
    static constexpr std::size_t longest_row = 1 << 20;

    RowReader(std::istream& in, std::string_view source);

    // Moves to the next row that has a field; false at the end of the text.
    // Throws ReadingError on a quote left open, text after a closing quote,
    // a row that is too long or a stream that cannot be read.
    bool next();

    // The current row's fields, valid until the next call of next().
    const std::vector<std::string_view>& fields() const { return fields_; }

    // The line the current row starts on, from 1.
    std::int64_t line() const { return row_line_; }

private:
    struct Span {
        bool quoted;
        std::size_t begin;
        std::size_t end;
    };

    bool fill_chunk();
    bool read_line();
    void split();
    bool is_separator(char c) const;
    bool blanks_separate() const;
    std::size_t read_quoted(std::size_t i);

    std::istream& in_;
    std::string source_;
    std::string row_;       // the row's text, its lines joined by '\n'
    std::string unquoted_;  // the quoted fields' contents
    std::vector<char> chunk_;  // a block of the text, read ahead
    std::size_t chunk_begin_ = 0;
    std::size_t chunk_end_ = 0;
    bool text_ended_ = false;
    bool newline_ends_last_line_ = false;  // a line feed next would be the last line's CRLF
    std::vector<Span> spans_;
    std::vector<std::string_view> fields_;
    enum class Separators { undecided, blanks, commas, semicolons };
    Separators separators_ = Separators::undecided;
    bool semicolon_seen_ = false;
    bool separator_seen_ = false;
    std::int64_t line_ = 0;
    std::int64_t row_line_ = 0;
};

}  // namespace morvo
