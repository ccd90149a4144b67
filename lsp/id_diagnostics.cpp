// The checks of ids as diagnostics, from the fields of a document's index.
#include "lsp/id_diagnostics.h"

#include <string>

#include "checks/id_checks.h"

namespace {

// What the related places of a repeated definition are: "S02 を最初に定義している行（14行目）".
std::string RowOf(std::string_view shown, std::string_view which, std::uint64_t line) {
    return std::string(shown) + " を" + std::string(which) + "定義している行（" +
           std::to_string(line) + "行目）";
}

}  // namespace

std::vector<Diagnostic> IdDiagnostics(const DocumentIndex& index) {
    // The fields of the rows that were read, and where each stands in the index.
    std::vector<IdField> fields;
    std::vector<const IndexedField*> places;
    fields.reserve(index.Fields().size());
    places.reserve(index.Fields().size());
    for (const IndexedField& field : index.Fields()) {
        // What an unreadable line names is no finding; what it defines may be defined.
        if (!field.read && field.role == FieldRole::kNames) continue;
        fields.push_back({std::uint64_t{field.line} + 1,
                          field.table,
                          field.role,
                          index.Text(field.key),
                          index.Text(field.shown),
                          {},
                          field.read});
        places.push_back(&field);
    }
    // A row's name is its definition's. The definitions come in line order, as the fields do,
    // and a row defines at most one id of each table: they are matched by line and table.
    std::size_t at = 0;
    for (const IdDefinition& definition : index.AllDefinitions()) {
        while (at < fields.size() && fields[at].line < std::uint64_t{definition.line} + 1) ++at;
        for (std::size_t same = at;
             same < fields.size() && fields[same].line == std::uint64_t{definition.line} + 1;
             ++same) {
            if (fields[same].role == FieldRole::kDefines &&
                fields[same].table == definition.table) {
                fields[same].name = index.Text(definition.name);
            }
        }
    }
    std::vector<Diagnostic> diagnostics;
    for (const IdFinding& finding : FindIdFindings(fields)) {
        const IndexedField& place = *places[finding.field];
        const bool repeated = finding.check == IdCheckId::kDuplicateId;
        const std::uint64_t firstLine = repeated ? fields[finding.first].line : 0;
        Diagnostic diagnostic{
            place.line,
            place.start,
            place.end,
            repeated ? Severity::kWarning : Severity::kInformation,
            std::nullopt,
            IdFindingMessage(finding.check, IdFindingText(finding, fields), firstLine),
            IdCheckOf(finding.check).code,
            {}};
        if (repeated) {
            const IndexedField& first = *places[finding.first];
            const std::string_view shown = fields[finding.field].shown;
            diagnostic.related = {
                {first.line, first.start, first.end, RowOf(shown, "最初に", firstLine)},
                {place.line, place.start, place.end,
                 RowOf(shown, "もう一度", fields[finding.field].line)},
            };
        }
        diagnostics.push_back(std::move(diagnostic));
    }
    return diagnostics;
}
