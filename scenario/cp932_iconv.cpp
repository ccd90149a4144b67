// CP932 encoding through iconv, as glibc defines "CP932".
#include <errno.h>
#include <iconv.h>

#include <string>

#include "scenario/check_error.h"
#include "scenario/cp932.h"

namespace {

// An iconv descriptor, closed with its owner.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : handle(iconv_open(to, from)) {
        if (handle == reinterpret_cast<iconv_t>(-1)) {
            throw CheckError(std::string("この環境では文字コード") + from + "から" + to +
                             "への変換が使えないため、結果を書き出せません。");
        }
    }
    ~IconvHandle() { iconv_close(handle); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // Converts all of in, starting with room for initialSize bytes and growing as needed; on a
    // sequence iconv rejects, returns its offset in in.
    std::optional<std::size_t> Convert(std::string_view in, std::string& out,
                                       std::size_t initialSize) {
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
        out.resize(initialSize + 16);
        char* inPointer = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outPointer = out.data();
        std::size_t outLeft = out.size();
        while (inLeft > 0) {
            if (iconv(handle, &inPointer, &inLeft, &outPointer, &outLeft) !=
                static_cast<std::size_t>(-1)) {
                continue;
            }
            if (errno == E2BIG) {
                std::size_t used = static_cast<std::size_t>(outPointer - out.data());
                out.resize(out.size() + out.size() / 2);
                outPointer = out.data() + used;
                outLeft = out.size() - used;
                continue;
            }
            // EILSEQ: not a character; EINVAL: a character cut off by the end of the text.
            return static_cast<std::size_t>(inPointer - in.data());
        }
        out.resize(static_cast<std::size_t>(outPointer - out.data()));
        return std::nullopt;
    }

private:
    iconv_t handle;
};

}  // namespace

struct Cp932Encoder::State {
    IconvHandle iconv{"CP932", "UTF-8"};
};

Cp932Encoder::Cp932Encoder() : state(std::make_unique<State>()) {}
Cp932Encoder::~Cp932Encoder() = default;

std::optional<std::size_t> Cp932Encoder::Encode(std::string_view text, std::string& out) {
    // No character takes more bytes in CP932 than in UTF-8.
    return state->iconv.Convert(text, out, text.size());
}
