# Makes morvo-net(1) from its template, with the OPTIONS section made from
# what `morvo-net --help` says, so that the page tells every option as the
# program does:
#
#   awk -v help=HELP.txt -f man_options.awk morvo-net.1.in > morvo-net.1
#
# The template's line `.\" (the options go here)` becomes the options.
# In the help, an option is a line indented by two spaces that begins with
# "-", its label ("--step TEXT", "-h, --help") followed by two or more
# spaces and its text, or alone on its line; the lines indented further
# continue its text. A line that is not indented and ends with ":" (it may
# run over several lines) heads a group of options; other text between
# options is kept as a paragraph, and the text before the first option and
# after the last (the usage, the examples, the exit status) is left to the
# template.

function roff(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    if (text ~ /^[.']/)
        text = "\\&" text
    return text
}

# "--target screen|paper|printer" or "-h, --help": the names bold, a
# placeholder (TEXT, FILE, MM) in italics, literal choices bold.
function label(text,    parts, n, i, out, space, name, argument) {
    n = split(text, parts, /, /)
    out = ""
    for (i = 1; i <= n; i++) {
        space = index(parts[i], " ")
        name = space ? substr(parts[i], 1, space - 1) : parts[i]
        argument = space ? substr(parts[i], space + 1) : ""
        out = out (i > 1 ? ", " : "") "\\fB" roff(name) "\\fR"
        if (argument != "")
            out = out " " (argument ~ /[a-z]/ ? "\\fB" : "\\fI") roff(argument) "\\fR"
    }
    return out
}

function flush_pending() {
    if (pending != "" && options > 0)
        out_text = out_text pending
    pending = ""
}

function read_help(    line, gap, text, heading) {
    while ((getline line < help) > 0) {
        if (line ~ /^  -/) {
            flush_pending()
            line = substr(line, 3)
            gap = match(line, /   */)
            if (gap) {
                text = substr(line, RSTART + RLENGTH)
                line = substr(line, 1, RSTART - 1)
            } else {
                text = ""
            }
            out_text = out_text ".TP\n" label(line) "\n" (text != "" ? roff(text) "\n" : "")
            options++
            in_option = 1
        } else if (line ~ /^   / && in_option) {
            sub(/^ +/, "", line)
            out_text = out_text roff(line) "\n"
        } else if (line ~ /^[^ ]/) {
            in_option = 0
            heading = heading (heading != "" ? " " : "") line
            if (line ~ /:$/) {
                flush_pending()
                sub(/:$/, "", heading)
                out_text = out_text ".SS " roff(heading) "\n"
                heading = ""
            }
        } else {
            # A blank line ends a paragraph that was not a heading.
            if (heading != "")
                pending = pending ".PP\n" roff(heading) "\n"
            heading = ""
            in_option = 0
        }
    }
    close(help)
}

BEGIN {
    if (help == "") {
        print "man_options.awk: give the help's file with -v help=FILE" > "/dev/stderr"
        exit 2
    }
    read_help()
    if (options == 0) {
        print "man_options.awk: no option found in " help " (an option is a line \"  -NAME ...\")" > "/dev/stderr"
        failed = 1
        exit 1
    }
}

$0 == ".\\\" (the options go here)" {
    printf "%s", out_text
    placed = 1
    next
}

{ print }

END {
    if (failed)
        exit 1
    if (!placed) {
        print "man_options.awk: the template has no line .\\\" (the options go here)" > "/dev/stderr"
        exit 1
    }
}
