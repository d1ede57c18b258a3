// The reading of a million planes as a process of its own, for its peak
// memory: "write FILE ROWS" makes the file, "read FILE" reads it and prints
// how many planes it kept.
#include "measurement.h"
#include "measurement_rows.h"
#include "reading.h"
#include "reading_error.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    using namespace morvo;
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (argc == 4 && mode == "write") {
        std::ofstream out(argv[2]);
        write_measurement_rows(out, std::stoll(argv[3]));
        out.close();
        return out ? 0 : 1;
    }
    if (argc == 3 && mode == "read") {
        std::ifstream in(argv[2]);
        if (!in) {
            std::cerr << argv[2] << ": cannot be opened\n";
            return 1;
        }
        std::vector<Plane> planes;
        try {
            read_planes(in, argv[2], {}, planes);
        } catch (const ReadingError& error) {
            std::cerr << error.what() << '\n';
            return 1;
        }
        std::cout << planes.size() << '\n';
        return 0;
    }
    std::cerr << "usage: measurement_reading_probe write FILE ROWS | read FILE\n";
    return 2;
}
