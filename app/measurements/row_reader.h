#pragma once

// Splits a text of measurements into rows of fields. A text has one
// separator, which its first row tells: a semicolon when it has one, else
// a tab, else a comma, blanks around a field then not being part of it;
// otherwise runs of blanks. A first row of numbers with decimal commas
// between blanks ("120,5 45,2") is separated by blanks. Where commas do not
// separate, they may be decimal commas, as spreadsheets write them in many
// languages (see decimal_comma()). A field may be quoted as in RFC 4180
// ("a ""b""", separators and line breaks inside); "#" outside quotes
// starts a comment to the end of the line. Blank lines, comments and rows
// of empty fields are skipped; a UTF-8 byte-order mark at the start, CRLF
// line ends and lone carriage returns (as older spreadsheets end their
// lines) are accepted. UTF-16 text with its byte-order mark (a
// spreadsheet's "Unicode text") is read as its UTF-8 would be; any other
// text must be UTF-8. Only the current row is held, so memory does not
// grow with the text.

#include <array>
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

    // Whether a comma in a field is a decimal comma: the text's fields are
    // separated by semicolons, tabs or blanks.
    bool decimal_comma() const { return separators_ != Separators::commas; }

private:
    struct Span {
        bool quoted;
        std::size_t begin;
        std::size_t end;
    };

    bool fill_chunk();
    std::size_t read_utf16(std::size_t room);
    bool read_line();
    void check_utf8(std::size_t from) const;
    void choose_separators();
    void split();
    char separator() const;
    std::size_t read_quoted(std::size_t i);

    std::istream& in_;
    std::string source_;
    std::string row_;       // the row's text, its lines joined by '\n'
    std::string unquoted_;  // the quoted fields' contents
    std::vector<char> chunk_;  // a block of the text, read ahead, in UTF-8
    bool text_started_ = false;
    bool chunk_ascii_ = true;  // the block holds no byte past ASCII
    enum class Encoding { utf8, utf16_little_endian, utf16_big_endian };
    Encoding encoding_ = Encoding::utf8;
    std::vector<unsigned char> utf16_;  // UTF-16 bytes read and not yet turned into UTF-8
    std::size_t utf16_line_ = 1;        // the line being turned, for a message
    bool utf16_after_cr_ = false;
    std::size_t chunk_begin_ = 0;
    std::size_t chunk_end_ = 0;
    bool text_ended_ = false;
    bool newline_ends_last_line_ = false;  // a line feed next would be the last line's CRLF
    std::vector<Span> spans_;
    std::vector<std::string_view> fields_;
    enum class Separators { undecided, blanks, commas, semicolons, tabs };
    Separators separators_ = Separators::undecided;
    std::array<bool, 256> field_stops_{};  // the bytes that end a field's text, by the separator
    std::int64_t line_ = 0;
    std::int64_t row_line_ = 0;
};

}  // namespace morvo
