// Text as the check shows it: what programs and setters wrote, made safe
// for a terminal and a page.
#pragma once

#include <string>

namespace pkg {

// Text as a report shows it, valid UTF-8 with no control character but
// newline and tab: every other well-formed sequence kept, every other byte
// (and each byte of a control character) written \xNN (two lower-case hex
// digits). Every message the check prints passes through it. The reports
// (report_text, and within report_html and index_html all text) pass what
// programs and setters wrote through it.
std::string utf8_shown(const std::string& s);

}  // namespace pkg
