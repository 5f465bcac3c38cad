#pragma once

// A list of records whose copies share storage until one of them changes. Copying costs one
// pointer; the list of element handles and each element are cloned only when written through
// a shared copy (copy on write, element by element), so an edit of one shot of a library clones
// the path to that shot and no more, and comparing two lists skips every element they still
// share. Reading never clones: iterate a const list (std::as_const) to look for the element to
// change, then take that one element through operator[].
//
// Every non-const access detaches first. A reference or iterator taken from a list stays its
// own only until the list is copied: write through it before the next copy, not after.

#include <algorithm>
#include <atomic>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace halvo {

template <class T>
class SharedList {
    using Slot = std::shared_ptr<T>;
    using Slots = std::vector<Slot>;

    // The slot's element, cloned first when another list still holds it.
    static T &own(Slot &slot)
    {
        if (slot.use_count() > 1)
            slot = std::make_shared<T>(std::as_const(*slot));
        else
            std::atomic_thread_fence(std::memory_order_acquire); // the last other owner's writes
        return *slot;
    }

public:
    template <bool Const>
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T *, T *>;
        using reference = std::conditional_t<Const, const T &, T &>;
        using SlotPointer = std::conditional_t<Const, const Slot *, Slot *>;

        Iterator() = default;
        explicit Iterator(SlotPointer slot) : m_slot(slot) { }
        template <bool C = Const, class = std::enable_if_t<C>>
        Iterator(const Iterator<false> &other) : m_slot(other.slot())
        {
        }

        reference operator*() const
        {
            if constexpr (Const)
                return **m_slot;
            else
                return own(*m_slot);
        }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return *(*this + n); }
        SlotPointer slot() const { return m_slot; }

        Iterator &operator++()
        {
            ++m_slot;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++m_slot;
            return old;
        }
        Iterator &operator--()
        {
            --m_slot;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator old = *this;
            --m_slot;
            return old;
        }
        Iterator &operator+=(difference_type n)
        {
            m_slot += n;
            return *this;
        }
        Iterator &operator-=(difference_type n)
        {
            m_slot -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator &a, const Iterator &b) { return a.m_slot - b.m_slot; }
        friend bool operator==(const Iterator &a, const Iterator &b) { return a.m_slot == b.m_slot; }
        friend auto operator<=>(const Iterator &a, const Iterator &b) { return a.m_slot <=> b.m_slot; }

    private:
        SlotPointer m_slot = nullptr;
    };

    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T &;
    using const_reference = const T &;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    SharedList() = default;
    SharedList(std::initializer_list<T> values) : SharedList(values.begin(), values.end()) { }
    template <class It, class = typename std::iterator_traits<It>::iterator_category>
    SharedList(It first, It last)
    {
        for (; first != last; ++first)
            push_back(*first);
    }
    explicit SharedList(size_type count) { resize(count); }
    SharedList(const std::vector<T> &values) : SharedList(values.begin(), values.end()) { }
    SharedList(std::vector<T> &&values)
    {
        reserve(values.size());
        for (T &value : values)
            push_back(std::move(value));
    }
    SharedList &operator=(std::initializer_list<T> values) { return *this = SharedList(values); }

    // A plain copy of the elements.
    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }
    explicit operator std::vector<T>() const { return toVector(); }

    size_type size() const { return m_slots ? m_slots->size() : 0; }
    bool empty() const { return size() == 0; }

    const_iterator begin() const { return const_iterator(m_slots ? m_slots->data() : nullptr); }
    const_iterator end() const { return begin() + static_cast<difference_type>(size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    iterator begin() { return iterator(slots().data()); }
    iterator end() { return begin() + static_cast<difference_type>(size()); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }

    const T &operator[](size_type i) const { return *(*m_slots)[i]; }
    T &operator[](size_type i) { return own(slots()[i]); }
    const T &at(size_type i) const { return *m_slots->at(i); }
    T &at(size_type i) { return own(slots().at(i)); }
    const T &front() const { return (*this)[0]; }
    T &front() { return (*this)[0]; }
    const T &back() const { return (*this)[size() - 1]; }
    T &back() { return (*this)[size() - 1]; }

    void push_back(const T &value) { slots().push_back(std::make_shared<T>(value)); }
    void push_back(T &&value) { slots().push_back(std::make_shared<T>(std::move(value))); }
    template <class... Args>
    T &emplace_back(Args &&...args)
    {
        return *slots().emplace_back(std::make_shared<T>(std::forward<Args>(args)...));
    }
    void pop_back() { slots().pop_back(); }
    void reserve(size_type n) { slots().reserve(n); }
    void shrink_to_fit()
    {
        if (m_slots)
            slots().shrink_to_fit();
    }
    void clear() { m_slots.reset(); }
    void resize(size_type n)
    {
        Slots &s = slots();
        const size_type old = s.size();
        s.resize(n);
        for (size_type i = old; i < n; ++i)
            s[i] = std::make_shared<T>();
    }

    iterator insert(const_iterator pos, T value)
    {
        const difference_type i = index(pos);
        Slots &s = slots();
        s.insert(s.begin() + i, std::make_shared<T>(std::move(value)));
        return begin() + i;
    }
    template <class It, class = typename std::iterator_traits<It>::iterator_category>
    iterator insert(const_iterator pos, It first, It last)
    {
        const difference_type i = index(pos);
        Slots added;
        for (; first != last; ++first)
            added.push_back(std::make_shared<T>(*first));
        Slots &s = slots();
        s.insert(s.begin() + i, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
        return begin() + i;
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        const difference_type i = index(first);
        const difference_type j = index(last);
        Slots &s = slots();
        s.erase(s.begin() + i, s.begin() + j);
        return begin() + i;
    }

    // Orders the elements without cloning any of them.
    template <class Less>
    void sort(Less less)
    {
        if (size() < 2)
            return;
        const auto order = [&](const Slot &a, const Slot &b) { return less(std::as_const(*a), std::as_const(*b)); };
        if (std::is_sorted(m_slots->begin(), m_slots->end(), order))
            return;
        Slots &s = slots();
        std::sort(s.begin(), s.end(), order);
    }

    // Whether both lists still hold the very same storage (then they are equal).
    bool sharesWith(const SharedList &other) const { return m_slots == other.m_slots; }

    friend bool operator==(const SharedList &a, const SharedList &b)
    {
        if (a.m_slots == b.m_slots)
            return true;
        if (a.size() != b.size())
            return false;
        for (size_type i = 0; i < a.size(); ++i) {
            const Slot &x = (*a.m_slots)[i];
            const Slot &y = (*b.m_slots)[i];
            if (x != y && !(*x == *y))
                return false;
        }
        return true;
    }
    friend bool operator==(const SharedList &a, const std::vector<T> &b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

    template <class Pred>
    friend size_type erase_if(SharedList &list, Pred pred)
    {
        if (list.empty())
            return 0;
        const size_type before = list.size();
        Slots &s = list.slots();
        std::erase_if(s, [&](const Slot &slot) { return pred(std::as_const(*slot)); });
        return before - s.size();
    }

private:
    difference_type index(const_iterator pos) const { return m_slots ? pos.slot() - m_slots->data() : 0; }
    // The element handles, this list's own (copied from the shared ones first).
    Slots &slots()
    {
        if (!m_slots)
            m_slots = std::make_shared<Slots>();
        else if (m_slots.use_count() > 1)
            m_slots = std::make_shared<Slots>(std::as_const(*m_slots));
        else
            std::atomic_thread_fence(std::memory_order_acquire);
        return *m_slots;
    }

    std::shared_ptr<Slots> m_slots;
};

} // namespace halvo
