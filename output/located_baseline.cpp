// A baseline read from an earlier run's JSON document, and the findings it excuses.
#include "output/located_baseline.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "scenario/check_error.h"
#include "scenario/file_reading.h"
#include "scenario/text.h"

namespace {

using Json = nlohmann::json;

// Builds the document from the parser's events and keeps the byte where the text stops being
// JSON: the library's own parse has the place for a syntax error but none for a number beyond a
// double's range, and its English text is no message for a user.
class DocumentBuilder : public nlohmann::json_sax<Json> {
public:
    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    bool binary(binary_t& value) override { return Add(Json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& name) override {
        lastKey = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const Json::exception&) override {
        errorByte = position;
        return false;
    }

    Json document;
    std::size_t errorByte = 0;

private:
    // Puts value where the parser is: the document itself, the next element of the innermost
    // open array, or the innermost open object's value of the last key.
    Json& Place(Json value) {
        if (open.empty()) return document = std::move(value);
        Json& parent = *open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return parent.back();
        }
        return parent[lastKey] = std::move(value);
    }
    bool Add(Json value) {
        Place(std::move(value));
        return true;
    }
    // An array's elements may move as it grows, but an open container is the last of its own.
    bool Open(Json container) {
        open.push_back(&Place(std::move(container)));
        return true;
    }
    bool Close() {
        open.pop_back();
        return true;
    }

    std::vector<Json*> open;
    std::string lastKey;
};

std::size_t Slot(int section) { return static_cast<std::size_t>(section - 1); }

// Ends the run: the baseline named by file is no document of findings, and what says why.
[[noreturn]] void Reject(const std::filesystem::path& file, std::string_view what) {
    throw CheckError("ベースライン「" + PathText(file) +
                     "」は --format json の出力として読めません：" + std::string(what));
}

// "sections の3番目" for the element at index of the array named by where.
std::string Element(std::string_view where, std::size_t index) {
    return std::string(where) + "の" + std::to_string(index + 1) + "番目";
}

int SectionNumber(const Json& section, const std::filesystem::path& file,
                  const std::string& where) {
    const auto number = section.find("number");
    if (number == section.end() || !number->is_number_integer() ||
        number->get<std::int64_t>() < 1 || number->get<std::int64_t>() > kSectionCount) {
        Reject(file, where + "に1から" + std::to_string(kSectionCount) +
                         "の整数の \"number\" がありません。");
    }
    return number->get<int>();
}

void AddSection(Baseline& baseline, const Json& section, const std::filesystem::path& file,
                const std::string& where) {
    if (!section.is_object()) Reject(file, where + "がオブジェクトではありません。");
    const int number = SectionNumber(section, file, where);
    const auto findings = section.find("findings");
    if (findings == section.end() || !findings->is_array()) {
        Reject(file, where + "に \"findings\" の配列がありません。");
    }
    for (std::size_t index = 0; index < findings->size(); ++index) {
        const Json& finding = (*findings)[index];
        const std::string at = Element(where + "の findings ", index);
        if (!finding.is_object()) Reject(file, at + "がオブジェクトではありません。");
        const auto text = finding.find("text");
        if (text == finding.end() || !text->is_string()) {
            Reject(file, at + "に文字列の \"text\" がありません。");
        }
        baseline.Add(number, text->get<std::string>());
    }
}

}  // namespace

void Baseline::Add(int section, std::string text) { ++counts[Slot(section)][std::move(text)]; }

std::size_t Baseline::Count(int section, std::string_view text) const {
    const auto& texts = counts[Slot(section)];
    const auto found = texts.find(text);
    return found == texts.end() ? 0 : found->second;
}

Baseline ParseBaseline(std::string_view bytes, const std::filesystem::path& file) {
    if (bytes.empty()) Reject(file, "ファイルが空です。");
    DocumentBuilder builder;
    if (!Json::sax_parse(bytes, &builder)) {
        Reject(file,
               std::to_string(builder.errorByte) + "バイト目で JSON として読めなくなります。");
    }
    const Json& document = builder.document;
    if (!document.is_object()) Reject(file, "JSON のオブジェクトではありません。");
    const auto sections = document.find("sections");
    if (sections == document.end() || !sections->is_array()) {
        if (document.contains("failure")) {
            Reject(file, "失敗したチェックの出力で、指摘の一覧（\"sections\"）がありません。");
        }
        Reject(file, "\"sections\" の配列がありません。");
    }
    Baseline baseline;
    for (std::size_t index = 0; index < sections->size(); ++index) {
        AddSection(baseline, (*sections)[index], file, Element("sections ", index));
    }
    return baseline;
}

Baseline ReadBaseline(const std::filesystem::path& file, std::size_t maxBytes) {
    return ParseBaseline(ReadWholeFile(file, "ベースライン", maxBytes), file);
}

LocatedFindings LeaveOutBaseline(const LocatedFindings& findings, const Baseline& baseline) {
    // How many of each section's texts have been excused so far.
    std::array<std::map<std::string_view, std::size_t, std::less<>>, kSectionCount> excused;
    LocatedFindings shown(findings.Report());
    for (const LocatedFinding& finding : findings.All()) {
        const std::string_view text = findings.Text(finding);
        std::size_t& used = excused[Slot(finding.section)][text];
        if (used < baseline.Count(finding.section, text)) {
            ++used;
        } else {
            shown.Add(finding.section, finding.line, finding.offset, finding.length);
        }
    }
    return shown;
}
