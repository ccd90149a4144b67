// Located findings, kept in report order.
#include "checks/findings.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool Before(const LocatedFinding& finding, int section) { return finding.section < section; }
bool After(int section, const LocatedFinding& finding) { return section < finding.section; }

}  // namespace

void LocatedFindings::Add(int section, std::uint64_t line, std::string text) {
    // The report adds only the numbers of its own sections: another is a fault of the program.
    if (section < 1 || section > kSectionCount) {
        throw std::logic_error("LocatedFindings::Add: no section " + std::to_string(section));
    }
    // The checks add in report order, so this is the end nearly always.
    auto at = std::upper_bound(findings.begin(), findings.end(), section, After);
    findings.insert(at, LocatedFinding{section, line, std::move(text)});
}

std::span<const LocatedFinding> LocatedFindings::InSection(int section) const {
    auto first = std::lower_bound(findings.begin(), findings.end(), section, Before);
    auto last = std::upper_bound(first, findings.end(), section, After);
    return {first, last};
}
