// The diagnostics of the checks of ids (checks/id_checks.h) of a document, from its index of the
// fields that define or name ids: an id that no row defines, Information at the field that names
// it; a row that defines an id again, a Warning at its id with both rows as related places.
#pragma once

#include <vector>

#include "lsp/diagnostics.h"
#include "lsp/document_index.h"

// In the order of FindIdFindings; the fields of lines that could not be read are no part of it.
std::vector<Diagnostic> IdDiagnostics(const DocumentIndex& index);
