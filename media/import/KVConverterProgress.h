// The converters' progress protocol: whole percents reported once each, 0 from the callback cancels.
#pragma once

#include <cstdint>

// Called with the caller's context word and a percent 0-100; nonzero goes on, 0 cancels.
using KVConverterProgressProc = int (*)(uintptr_t context, int percent);

class KVConverterProgress {
public:
    void Set(KVConverterProgressProc proc, uintptr_t context)
    {
        m_proc = proc;
        m_context = context;
    }
    void Start()
    {
        m_progress = 0.0;
        m_lastPercent = -1;
    }
    // Stores the value; a new whole percent below 100 goes to the callback. False when the
    // callback answered 0 (the callers that honour a cancel stop then).
    bool Report(double percent);
    // The closing report of every conversion; the answer is not used.
    void Finish();
    double GetProgress() const { return m_progress; }

private:
    KVConverterProgressProc m_proc = nullptr;
    uintptr_t m_context = 0;
    double m_progress = 0.0;
    int m_lastPercent = -1;
};
