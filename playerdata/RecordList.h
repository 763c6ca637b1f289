#pragma once
// The list rules of the save record, written once for every operation that mirrors
// into it: lists are searched from the front, a lookup or a removal takes the first
// match, and the integer and text lists of ids behave as sets.
#include <algorithm>
#include <vector>

namespace record {

// The first entry that matches, or null.
template <typename T, typename Match>
T* FindFirst(std::vector<T>& list, Match match) {
    auto it = std::find_if(list.begin(), list.end(), match);
    return it == list.end() ? nullptr : &*it;
}
template <typename T, typename Match>
const T* FindFirst(const std::vector<T>& list, Match match) {
    auto it = std::find_if(list.begin(), list.end(), match);
    return it == list.end() ? nullptr : &*it;
}

template <typename T, typename Match>
bool Contains(const std::vector<T>& list, Match match) {
    return FindFirst(list, match) != nullptr;
}

// Replaces the first entry that matches, or appends `value` when none does.
template <typename T, typename Match>
void Upsert(std::vector<T>& list, Match match, T value) {
    if (T* found = FindFirst(list, match))
        *found = std::move(value);
    else
        list.push_back(std::move(value));
}

// Removes the first entry that matches, if any.
template <typename T, typename Match>
void RemoveFirst(std::vector<T>& list, Match match) {
    auto it = std::find_if(list.begin(), list.end(), match);
    if (it != list.end()) list.erase(it);
}

// Removes every entry that matches.
template <typename T, typename Match>
void RemoveAll(std::vector<T>& list, Match match) {
    std::erase_if(list, match);
}

// Set behaviour of the id lists: adding a value already present does nothing.
template <typename T>
void AddToSet(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

template <typename T>
bool InSet(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <typename T>
void RemoveFromSet(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

}  // namespace record
