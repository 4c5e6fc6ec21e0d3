#pragma once
// A fader and the edit of its value show the focused look as one: whichever of the two
// gains or loses the focus tells the other. Each knows its partner only as this, so the
// fader and the edit do not include each other.

#include <QObject>
#include <QPointer>

#include "platform/Types.h"

class CLinkedFocus {
public:
    // The partner gained (TRUE) or lost (FALSE) the focus.
    virtual void PartnerFocusChanged(BOOL focused) = 0;
    // The partner's window, so that a link to it ends when the window goes.
    virtual QObject* FocusObject() = 0;

protected:
    ~CLinkedFocus() = default;
};

// The link to a partner, forgotten when the partner's window is destroyed first.
class CFocusLink {
public:
    void Set(CLinkedFocus* partner)
    {
        m_pPartner = partner;
        m_guard = partner ? partner->FocusObject() : nullptr;
    }
    void Tell(BOOL focused) const
    {
        if (m_guard)
            m_pPartner->PartnerFocusChanged(focused);
    }

private:
    CLinkedFocus* m_pPartner = nullptr;
    QPointer<QObject> m_guard;
};
