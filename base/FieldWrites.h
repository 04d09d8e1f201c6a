#pragma once
// Several colour fields filled in one go (a scheme, a scheme file, the last
// colours). A text that a field's change handling refuses (an invalid colour
// in a hand-made file) must not leave the fields after it unfilled, so each
// write runs even when one before it failed; the first failure is kept and
// raised once all of them have run.

#include <exception>
#include <utility>

class FieldWrites {
public:
    template <class Step> void Run(Step &&step)
    {
        try {
            std::forward<Step>(step)();
        } catch (const std::exception &) {
            if (!m_first)
                m_first = std::current_exception();
        }
    }

    // Raises the first failure, if there was one.
    void Finish()
    {
        if (m_first)
            std::rethrow_exception(std::exchange(m_first, nullptr));
    }

    std::exception_ptr First() const { return m_first; }

private:
    std::exception_ptr m_first;
};
