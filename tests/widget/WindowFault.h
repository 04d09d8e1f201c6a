#pragma once
// Makes the saves of the given windows act out a fault while it lives: the
// windows pass their SaveFault to every save they make.

#include "base/SafeFile.h"

#include <initializer_list>
#include <vector>

class WindowFault {
public:
    WindowFault(const FileFault &fault, std::initializer_list<const FileFault **> hooks)
        : m_fault(fault)
        , m_hooks(hooks)
    {
        for (const FileFault **hook : m_hooks)
            *hook = &m_fault;
    }
    ~WindowFault()
    {
        for (const FileFault **hook : m_hooks)
            *hook = nullptr;
    }
    WindowFault(const WindowFault &) = delete;
    WindowFault &operator=(const WindowFault &) = delete;

private:
    FileFault m_fault;
    std::vector<const FileFault **> m_hooks;
};
