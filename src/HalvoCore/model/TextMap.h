#pragma once

// Text values by text key, in ascending (byte) key order, held in one sorted array: the few
// entries of a record's parameters take one allocation instead of one each, and are read in
// order without chasing nodes. Inserting or erasing moves the entries after it and invalidates
// iterators and references to them.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvo {

class TextMap {
public:
    using key_type = std::string;
    using mapped_type = std::string;
    using value_type = std::pair<std::string, std::string>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    TextMap() = default;
    TextMap(std::initializer_list<value_type> items) : TextMap(items.begin(), items.end()) { }
    template <class Pair>
    TextMap(std::initializer_list<Pair> items) : TextMap(items.begin(), items.end())
    {
    }
    TextMap(const std::map<std::string, std::string> &map) : TextMap(map.begin(), map.end()) { }
    // As inserting each pair in turn: the first of equal keys stays.
    template <class It>
    TextMap(It first, It last)
    {
        for (; first != last; ++first)
            emplace(first->first, first->second);
    }

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }
    void reserve(std::size_t count) { m_items.reserve(count); }

    iterator find(std::string_view key)
    {
        const iterator at = lowerBound(key);
        return at != end() && at->first == key ? at : end();
    }
    const_iterator find(std::string_view key) const { return const_cast<TextMap *>(this)->find(key); }
    std::size_t count(std::string_view key) const { return find(key) != end() ? 1 : 0; }
    bool contains(std::string_view key) const { return find(key) != end(); }

    const std::string &at(std::string_view key) const
    {
        const const_iterator found = find(key);
        if (found == end())
            throw std::out_of_range("TextMap::at");
        return found->second;
    }
    std::string &at(std::string_view key) { return const_cast<std::string &>(std::as_const(*this).at(key)); }

    std::string &operator[](std::string_view key) { return emplace(std::string(key), std::string()).first->second; }

    // Adds the entry unless the key is there (which keeps its value).
    std::pair<iterator, bool> emplace(std::string key, std::string value)
    {
        const iterator at = lowerBound(key);
        if (at != end() && at->first == key)
            return {at, false};
        return {m_items.emplace(at, std::move(key), std::move(value)), true};
    }
    std::pair<iterator, bool> insert(value_type item) { return emplace(std::move(item.first), std::move(item.second)); }
    std::pair<iterator, bool> insert_or_assign(std::string key, std::string value)
    {
        auto [at, added] = emplace(std::move(key), std::string());
        at->second = std::move(value);
        return {at, added};
    }

    std::size_t erase(std::string_view key)
    {
        const iterator found = find(key);
        if (found == end())
            return 0;
        m_items.erase(found);
        return 1;
    }
    iterator erase(const_iterator at) { return m_items.erase(at); }

    // Appends an entry whose key is greater than every key held (as when reading sorted input);
    // false, changing nothing, otherwise.
    bool appendInOrder(std::string key, std::string value)
    {
        if (!m_items.empty() && !(m_items.back().first < key))
            return false;
        m_items.emplace_back(std::move(key), std::move(value));
        return true;
    }

    friend bool operator==(const TextMap &, const TextMap &) = default;

private:
    iterator lowerBound(std::string_view key)
    {
        return std::lower_bound(m_items.begin(), m_items.end(), key,
                                [](const value_type &item, std::string_view k) { return item.first < k; });
    }

    std::vector<value_type> m_items;
};

} // namespace halvo
