// The three ways the results of judging a problem package (results.hpp) are
// shown: report.txt (the text the check prints), report.html (one
// self-contained page per problem) and index.html (one line per problem).
// The pages show exactly the numbers of the text; nothing is computed only
// for a page.
#pragma once

#include <string>
#include <vector>

#include "results.hpp"
#include "shown.hpp"

namespace pkg {

// The formatted numbers, shared by the text and the pages so that both show
// the same strings.
std::string seconds_text(double s);       // CPU seconds, 2 decimals: "0.12"
std::string mb_text(long kb);             // memory in MB (10^6 bytes), 1 decimal: "23.7"
std::string cell_text(const Cell& c);     // "AC 0.12", "TLE >4.50" for a cut run
std::string exponent_text(double e);      // "1.98", "-" when < 0
std::string growth_factor_text(double f); // a factor per unit of the key: "x1.98", "-" when < 0
std::string fit_text(const Growth& g, double fit);  // "exponent 1.98", or "x1.98 per layer" (key "layers")
std::string factor_text(double f);        // multiplier or margin: "2", "1.5"
std::string cutoff_text(const Report& r); // time limit x safety margin, as seconds_text
std::string status_text(const Report& r); // "OK", "partial" (nothing wrong, something missing), "NOT OK"
std::string missing_text(const Report& r);  // "a judge still needs: a, b and c", "" when complete
// Why a package is NOT OK, on one line: its first error (else the first
// program outside its folder), blanks run together and cut to about 240
// bytes, and "(and 3 more)"; "" for a package that is not NOT OK.
std::string broken_text(const Report& r);

std::string report_text(const Report& r);
std::string report_html(const Report& r);
// Links to <problem>/report.html; `contest` is a line about the contest
// folder: with `contest_link` set, the text links to it.
std::string index_html(const std::vector<Report>& reports, const std::string& contest = "",
                       const std::string& contest_link = "");

}  // namespace pkg
