// SequenceAsList: an ordered sequence on a linked list: append at the end,
// visit from first to last with a cursor.
#ifndef KOR_ISEQLIST_HPP
#define KOR_ISEQLIST_HPP

#include "iexcept.hpp"

#include <list>
#include <new>

// Stores copies of elements in a std::list and walks them with cursors that hold an iterator into
// it. A new cursor stands at the end and is not valid until setToFirst finds an element; setToNext
// then advances it until it reaches the end again. A cursor refers to its sequence by address, so
// the sequence must outlive it.
template <class Element>
class SequenceAsList {
    typedef std::list<Element> Elements;

public:
    class Cursor {
    public:
        explicit Cursor(const SequenceAsList& sequence) : fSequence(&sequence), fPosition(sequence.fElements.end()) {}
        bool setToFirst()
        {
            fPosition = fSequence->fElements.begin();
            return isValid();
        }
        bool setToNext()
        {
            // Incrementing an end iterator is undefined, so a cursor that has run off the end
            // stays there. With 2 elements, setToFirst and the first setToNext return true and the
            // next one returns false.
            if (isValid())
                ++fPosition;
            return isValid();
        }
        bool isValid() const { return fPosition != fSequence->fElements.end(); }

    private:
        friend class SequenceAsList;
        const SequenceAsList* fSequence;
        typename Elements::const_iterator fPosition;
    };

    // A linked list has nothing to reserve, so the expected number has no effect.
    explicit SequenceAsList(unsigned long expectedNumber = 10) { (void)expectedNumber; }

    // Appends a copy; running out of memory raises IOutOfCollectionMemory.
    void add(const Element& element)
    {
        try {
            // Appending to a std::list leaves iterators intact, so existing cursors keep their
            // element. If push_back throws, the list is unchanged.
            fElements.push_back(element);
        } catch (const std::bad_alloc&) {
            ICLibErrorInfo::throwLibraryError(0, IExceptionLocation("iseqlist.hpp", "SequenceAsList::add", 49),
                                              IErrorInfo::outOfMemory);
        }
    }

    const Element& elementAt(const Cursor& cursor) const
    {
        if (!cursor.isValid())
            ICLibErrorInfo::throwLibraryError(0, IExceptionLocation("iseqlist.hpp", "SequenceAsList::elementAt", 57));
        return *cursor.fPosition;
    }
    Element& elementAt(const Cursor& cursor)
    {
        // The const overload does the check and the lookup; casting const away is sound because
        // this sequence is itself not const.
        return const_cast<Element&>(static_cast<const SequenceAsList&>(*this).elementAt(cursor));
    }

    unsigned long numberOfElements() const { return static_cast<unsigned long>(fElements.size()); }
    bool isEmpty() const { return fElements.empty(); }

private:
    Elements fElements;
};

#endif
