/*
 * Adds the pieces to namespace std itself, so calls such as std::ranges::sort resolve here. The
 * range functions are plain loops or wrappers over the iterator algorithms, and several build on
 * one another: none_of on any_of, find and find_if_not on find_if, count on count_if. They take
 * whole ranges only, not iterator pairs, and return bare iterators or values instead of the
 * standard's result structs. The two to_chars overloads share one helper that tries increasing
 * precision.
 */
#pragma once
// Debian's emscripten 3.1.6 ships libc++ 13, which lacks a few C++20 library pieces the game
// uses: the range algorithms, make_unique_for_overwrite and to_chars for floating point. The
// web build force-includes this header so that the game compiles unchanged; each piece is
// declared only where the library has none, and behaves as the standard one for the uses here.

#include <__config>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <type_traits>
#include <utility>

namespace std {

template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t n) {
    // No parentheses after the brackets: elements of a plain type such as int stay uninitialised
    // and must be written before they are read.
    return unique_ptr<T>(new remove_extent_t<T>[n]);
}

// Non-array types only. A fixed-size array such as int[4] matches neither overload.
template <class T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() {
    return unique_ptr<T>(new T);
}

namespace qv_compat {

// The shortest text that reads back as the same value, as std::to_chars gives it.
template <class F>
to_chars_result ShortestFloat(char* first, char* last, F value, int maxDigits) {
    char buf[64];
    int n = 0;
    // Tries one digit more each time until the text parses back to the value: 0.1 stops at the
    // first try, while a third needs many digits. A NaN never compares equal, so it runs to the
    // last try and keeps that text.
    for (int digits = 1; digits <= maxDigits; ++digits) {
        n = snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (static_cast<F>(strtod(buf, nullptr)) == value) break;
    }
    // When the text does not fit, nothing is written. On success no terminating zero is added, so
    // callers must use the returned end pointer.
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    return {copy(buf, buf + n, first), errc{}};
}

}  // namespace qv_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
    // Nine significant digits are enough to restore any finite float, and 17 any finite double, so
    // the search ends with an exact match for those.
    return qv_compat::ShortestFloat(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return qv_compat::ShortestFloat(first, last, value, 17);
}

namespace ranges {

template <class R>
using qv_iter = decltype(std::begin(std::declval<R&>()));

template <class R, class Pred, class Proj = identity>
constexpr bool all_of(R&& r, Pred pred, Proj proj = {}) {
    // An empty range gives true here and in none_of, but false in any_of.
    for (auto&& e : r)
        if (!invoke(pred, invoke(proj, e))) return false;
    return true;
}
template <class R, class Pred, class Proj = identity>
constexpr bool any_of(R&& r, Pred pred, Proj proj = {}) {
    for (auto&& e : r)
        if (invoke(pred, invoke(proj, e))) return true;
    return false;
}
template <class R, class Pred, class Proj = identity>
constexpr bool none_of(R&& r, Pred pred, Proj proj = {}) {
    return !ranges::any_of(r, pred, proj);
}
template <class R, class Pred, class Proj = identity>
constexpr auto find_if(R&& r, Pred pred, Proj proj = {}) {
    auto it = std::begin(r);
    for (; it != std::end(r); ++it)
        if (invoke(pred, invoke(proj, *it))) break;
    // The end iterator means no match. The result points into the range, which must outlive it.
    return it;
}
template <class R, class Pred, class Proj = identity>
constexpr auto find_if_not(R&& r, Pred pred, Proj proj = {}) {
    // The projection is handed to find_if, so the lambda already receives the projected value;
    // applying it here too would project twice.
    return ranges::find_if(
        r, [&](auto&& v) { return !invoke(pred, v); }, proj);
}
template <class R, class T, class Proj = identity>
constexpr auto find(R&& r, const T& value, Proj proj = {}) {
    return ranges::find_if(
        r, [&](auto&& v) { return v == value; }, proj);
}
template <class R, class Pred, class Proj = identity>
constexpr auto count_if(R&& r, Pred pred, Proj proj = {}) {
    // A signed count, of the iterator's own difference type.
    iter_difference_t<qv_iter<R>> n = 0;
    for (auto&& e : r)
        if (invoke(pred, invoke(proj, e))) ++n;
    return n;
}
template <class R, class T, class Proj = identity>
constexpr auto count(R&& r, const T& value, Proj proj = {}) {
    return ranges::count_if(
        r, [&](auto&& v) { return v == value; }, proj);
}
template <class R, class Out, class F, class Proj = identity>
constexpr Out transform(R&& r, Out out, F f, Proj proj = {}) {
    // The destination needs room for as many elements as the range has, or must be an inserter.
    for (auto&& e : r) *out++ = invoke(f, invoke(proj, e));
    return out;
}
template <class R, class Out>
constexpr Out copy(R&& r, Out out) {
    return std::copy(std::begin(r), std::end(r), out);
}
template <class R, class T>
constexpr auto fill(R&& r, const T& value) {
    std::fill(std::begin(r), std::end(r), value);
    return std::end(r);
}
template <class R>
constexpr auto reverse(R&& r) {
    std::reverse(std::begin(r), std::end(r));
    return std::end(r);
}
template <class R, class Comp = std::less<>, class Proj = identity>
constexpr auto sort(R&& r, Comp comp = {}, Proj proj = {}) {
    // The projection is applied to both sides before comparing, so elements can be ordered by one
    // member. Equal elements may change places; stable_sort keeps their order.
    std::sort(std::begin(r), std::end(r),
              [&](auto&& a, auto&& b) { return invoke(comp, invoke(proj, a), invoke(proj, b)); });
    return std::end(r);
}
template <class R, class Comp = std::less<>, class Proj = identity>
constexpr auto stable_sort(R&& r, Comp comp = {}, Proj proj = {}) {
    std::stable_sort(std::begin(r), std::end(r), [&](auto&& a, auto&& b) {
        return invoke(comp, invoke(proj, a), invoke(proj, b));
    });
    return std::end(r);
}
template <class R, class Comp = std::less<>, class Proj = identity>
constexpr auto min_element(R&& r, Comp comp = {}, Proj proj = {}) {
    // Gives the end iterator for an empty range, so check before dereferencing; among equal
    // smallest elements the first is returned.
    return std::min_element(std::begin(r), std::end(r), [&](auto&& a, auto&& b) {
        return invoke(comp, invoke(proj, a), invoke(proj, b));
    });
}
template <class R, class Comp = std::less<>, class Proj = identity>
constexpr auto max_element(R&& r, Comp comp = {}, Proj proj = {}) {
    // Among equal largest elements this also returns the first.
    return std::max_element(std::begin(r), std::end(r), [&](auto&& a, auto&& b) {
        return invoke(comp, invoke(proj, a), invoke(proj, b));
    });
}
template <class R1, class R2>
constexpr bool equal(R1&& a, R2&& b) {
    // Passing both ends makes ranges of different length compare unequal instead of reading past
    // the shorter one.
    return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b));
}

}  // namespace ranges
}  // namespace std

#endif
