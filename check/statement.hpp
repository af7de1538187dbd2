// The problem statements of the package, written from one template per
// problem, <problem>/statement.en.tex: a LaTeX body in which every limit is a
// placeholder filled from <problem>_limits.hpp when the package is written,
// so that statement, validator and tests read the same numbers.
//
// Placeholders: @NAME@, NAME a limit of the header (lower case, digits and
// underscores, as in the header). It stands for the value as LaTeX math text
// without the dollars, so the template writes it inside math mode, e.g.
// "$1 \le n \le @max_n@$". An @ has no other use in a template: every @ must
// open a placeholder, so an ordinary @ cannot be taken for one by mistake.
// A template must use every limit of its header, so a limit added to the
// header cannot go unstated.
//
// Numbers (latex_number): below 1000 as they are (20); a single non-zero
// digit followed by at least five zeros as a power of ten (1000000000 ->
// 10^{9}, 200000 -> 2 \cdot 10^{5}); every other number in digits grouped by
// three with thin spaces (2000 -> 2\,000, 25000 -> 25\,000,
// 1500000 -> 1\,500\,000).
#pragma once

#include <filesystem>
#include <string>

#include "limits.hpp"

namespace pkg {

// The LaTeX math text of v under the rule above (a minus sign in front of a
// negative value).
std::string latex_number(long long v);

// The template text with every placeholder replaced by its limit. Throws
// std::runtime_error, starting with `where` and naming the placeholder, for
// an @ that opens no well-formed placeholder, for a placeholder that names
// no limit, and for a limit that the text never uses.
std::string fill_limits(const std::string& text, const Limits& limits, const std::string& where);

// The statement of `problem` (problem_dir is its folder): the template
// <problem_dir>/statement.en.tex filled with the limits of
// <problem_dir>/<problem>_limits.hpp (read by read_limits), ready to be
// written as problem_statement/problem.en.tex. Throws std::runtime_error
// naming the file when the template cannot be read, and as read_limits and
// fill_limits do.
std::string render_statement(const std::filesystem::path& problem_dir, const std::string& problem);

// The problem's name: what the first \problemname{...} of the template
// <problem_dir>/statement.en.tex holds, up to the first }, as written (a
// placeholder there is not filled). "" when the template names none or
// cannot be read: render_statement reports a template it cannot read.
std::string statement_title(const std::filesystem::path& problem_dir);

}  // namespace pkg
