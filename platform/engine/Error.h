#pragma once
// Errors are values: the core builds without exceptions so one source serves
// desktop, browser and tests.
#include <optional>  // Status
#include <string>
#include <utility>
#include <variant>   // Result

namespace mw {

// A failure with the place it happened: a file (or other resource), a
// location inside it (a JSON pointer such as /objects/2/speed, a key, a line)
// and a plain reason. Any part may be empty.
struct Error {
    std::string file;
    std::string where;
    std::string message;

    // "file: where: message", leaving out empty parts.
    std::string ToString() const {
        std::string out;
        if (!file.empty()) out += file + ": ";
        if (!where.empty()) out += where + ": ";
        out += message;
        return out;
    }
};

// Empty on success.
using Status = std::optional<Error>;

inline Status Ok() { return std::nullopt; }
inline Error Fail(std::string message, std::string where = {}, std::string file = {}) {
    return Error{std::move(file), std::move(where), std::move(message)};
}

// A value or the error that prevented it.
template <class T>
class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(v_); }
    const T& value() const { return std::get<0>(v_); }
    T& operator*() { return value(); }
    T* operator->() { return &value(); }
    const Error& error() const { return std::get<1>(v_); }

private:
    std::variant<T, Error> v_;
};

}  // namespace mw
