// Located findings, kept in report order.
#include "checks/findings.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

bool Before(const LocatedFinding& finding, int section) { return finding.section < section; }
bool After(int section, const LocatedFinding& finding) { return section < finding.section; }

const std::string kNoText;

}  // namespace

LocatedFindings::LocatedFindings() : reportText(&kNoText) {}

void LocatedFindings::Add(int section, std::uint64_t line, std::size_t offset, std::size_t length) {
    // The report adds only the numbers of its own sections and lines of its own text: anything
    // else is a fault of the program.
    if (section < 1 || section > kSectionCount) {
        throw std::logic_error("LocatedFindings::Add: no section " + std::to_string(section));
    }
    if (offset > reportText->size() || length > reportText->size() - offset ||
        length > std::numeric_limits<std::uint32_t>::max()) {
        throw std::logic_error("LocatedFindings::Add: no entry line at " + std::to_string(offset));
    }
    // The checks add in report order, so this is the end nearly always.
    auto at = std::upper_bound(findings.begin(), findings.end(), section, After);
    findings.insert(at, LocatedFinding{line, offset, static_cast<std::uint32_t>(length),
                                       static_cast<std::int32_t>(section)});
}

LocatedFindings::Range LocatedFindings::InSection(int section) const {
    auto first = std::lower_bound(findings.begin(), findings.end(), section, Before);
    auto last = std::upper_bound(first, findings.end(), section, After);
    return {first, last};
}
