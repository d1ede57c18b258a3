/*
 * Lays out each data set as a heading followed by indented rows of label and value, gathered in
 * one string and written to the stream at the end. The small helpers each return text for a figure
 * or, when it has no value, the reason for that, so a row is never left blank. Rows for rotations,
 * Fisher figures and the girdle appear only when the data set has them, unlike the eigenvalue,
 * eigenvector and Woodcock rows.
 */
#include "statistics_table.h"

#include "number_text.h"
#include "statistics_error.h"
#include "statistics_json.h"

#include <array>
#include <cstddef>
#include <ios>
#include <optional>
#include <string>
#include <string_view>

namespace morvo {
namespace {

std::string undefined(std::string_view why)
{
    return "undefined (" + std::string(why) + ")";
}

std::string number(const Reckoned<double>& f, int decimals)
{
    // The reason is consulted only when there is no value.
    return f.value ? fixed_text(*f.value, decimals) : undefined(f.undefined_because);
}

std::string angle(double degrees)
{
    return fixed_text(degrees, 1);
}

std::string direction(const Reckoned<Line>& f)
{
    return f.value ? angle(f.value->trend) + "/" + angle(f.value->plunge) : undefined(f.undefined_because);
}

std::string row(std::string_view label, const std::string& text)
{
    std::string line = "  ";
    line += label;
    // Pads the label to 18 characters so that values line up: "eigenvector S1" has 14 and gets 4
    // spaces. A label of 18 or more still gets one, and the test keeps the unsigned subtraction
    // from wrapping round.
    line.append(label.size() < 18 ? 18 - label.size() : 1, ' ');
    return line + text + "\n";
}

}  // namespace

void write_statistics_table(std::ostream& out, std::span<const OrientationStatistics> datasets)
{
    std::string text;
    for (std::size_t k = 0; k < datasets.size(); ++k) {
        const OrientationStatistics& s = datasets[k];
        if (k > 0)
            text += "\n";
        // json_string puts the name in quotes and escapes line breaks, so a name cannot split the
        // heading.
        text += json_string(s.name) + ": " + std::to_string(s.n) +
                (s.kind == MeasurementKind::planes ? (s.n == 1 ? " plane (its pole)\n" : " planes (their poles)\n")
                                                   : (s.n == 1 ? " line\n" : " lines\n"));
        if (!s.rotations.empty()) {
            std::string turns;
            // Keeps the order of the rotations: two of them read "first, then second".
            for (std::size_t r = 0; r < s.rotations.size(); ++r)
                turns += (r == 0 ? "" : ", then ") + s.rotations[r];
            text += row("turned by", turns);
        }
        if (const auto& values = s.eigenvalues.value)
            text += row("eigenvalues", "S1 " + fixed_text((*values)[0], 4) + "   S2 " + fixed_text((*values)[1], 4) +
                                           "   S3 " + fixed_text((*values)[2], 4));
        else
            text += row("eigenvalues", undefined(s.eigenvalues.undefined_because));
        constexpr std::array<std::string_view, 3> names{"eigenvector S1", "eigenvector S2", "eigenvector S3"};
        // The unit note is added only to a real direction, not after a reason.
        for (std::size_t e = 0; e < 3; ++e)
            text += row(names[e], direction(s.eigenvectors[e]) + (s.eigenvectors[e].value ? "  (trend/plunge)" : ""));
        text += row("Woodcock K", number(s.woodcock_k, 3));
        text += row("Woodcock C", number(s.woodcock_c, 3));
        if (const auto& f = s.fisher) {
            // For planes the mean is taken over their poles, so the label says so; the figures are
            // printed alike for both kinds.
            const bool poles = s.kind == MeasurementKind::planes;
            text += row(poles ? "mean pole" : "mean direction", direction(f->mean) + (f->mean.value ? "  (trend/plunge)" : ""));
            text += row("R", fixed_text(f->resultant_length, 4) + "   R/n " + fixed_text(f->mean_resultant_length, 4));
            text += row("Fisher kappa", number(f->kappa, 2));
            text += row("alpha95", number(f->alpha95, 2) + (f->alpha95.value ? " degrees" : ""));
        }
        // The two rows test their own values, so one may show a reason while the other shows a
        // figure.
        if (const auto& g = s.girdle) {
            text += row("fold axis", direction(g->fold_axis) + (g->fold_axis.value ? "  (trend/plunge)" : ""));
            text += row("pi-girdle", g->girdle.value ? angle(g->girdle.value->dip_direction) + "/" +
                                                           angle(g->girdle.value->dip) + "  (dip direction/dip)"
                                                     : undefined(g->girdle.undefined_because));
        }
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        throw StatisticsError("The statistics could not be written");
}

}  // namespace morvo
