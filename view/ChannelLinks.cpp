/*
 * Links channels and copies settings between them, driven by clicks on three pair buttons and one
 * link-all button. Linking asks the chooser for a reference, checks the buttons, tells the
 * session, then changes g_LinkGroup and copies settings under g_csSendQueue, refreshing the strips
 * and form to match. g_LinkGroup holds a group number per channel, and channels with equal numbers
 * belong together. IsPairLinked and IsAllLinked read the buttons, not g_LinkGroup, so the two must
 * be changed together.
 */
#include "view/ChannelLinks.h"

#include <mutex>

#include "controls/XPButton.h"
#include "link/LinkSession.h"
#include "model/ChannelLink.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "view/ChannelStrip.h"
#include "view/FormControls.h"
#include "view/MainForm.h"
#include "view/MainIds.h"

namespace {
const int kPairIds[kChannelPairs] = {IDC_LINK_FRONT, IDC_LINK_REAR, IDC_LINK_SUB};
} // namespace

CChannelLinks::CChannelLinks(IMainForm& form) : QObject(form.FormWidget()), m_form(form)
{
    QWidget* w = form.FormWidget();
    for (int k = 0; k < kChannelPairs; ++k) {
        m_pairs[static_cast<size_t>(k)] = BuildButton(w, kPairIds[k]);
        m_pairs[static_cast<size_t>(k)]->SetCheck(FALSE);
        connect(m_pairs[static_cast<size_t>(k)], &QAbstractButton::clicked, this, [this, k] { OnPairLink(k); });
    }
    m_pAll = BuildButton(w, IDC_LINK_ALL);
    m_pAll->SetCheck(FALSE);
    connect(m_pAll, &QAbstractButton::clicked, this, [this] { OnLinkAll(); });
}

bool CChannelLinks::IsPairLinked(int pair) const
{
    return pair >= 0 && pair < kChannelPairs && m_pairs[static_cast<size_t>(pair)]->GetCheck();
}

bool CChannelLinks::IsAllLinked() const { return m_pAll->GetCheck() != FALSE; }

void CChannelLinks::PublishButtons()
{
    if (CLinkSession* session = m_form.Session())
        session->SetLinkButtons(IsAllLinked(), IsPairLinked(0), IsPairLinked(1), IsPairLinked(2));
}

void CChannelLinks::UncheckChannelButtonsButCurrent()
{
    for (int c = 0; c < kLinkedChannels; ++c)
        if (c != m_form.CurrentChannel())
            m_form.Strip(c).SetChannelButton(false);
}

void CChannelLinks::OnPairLink(int pair)
{
    if (IsAllLinked() || pair < 0 || pair >= kChannelPairs)
        return;
    CXPButton* button = m_pairs[static_cast<size_t>(pair)];
    const int a = 2 * pair;
    const int b = a + 1;
    const int current = m_form.CurrentChannel();
    if (button->GetCheck()) {
        UnlinkChannel(a);
        UnlinkChannel(b);
        button->SetCheck(FALSE);
        PublishButtons();
        for (int c : {a, b})
            if (c != current)
                m_form.Strip(c).SetChannelButton(false);
        return;
    }
    // Without a chooser the first channel is the reference. An empty answer means cancel and
    // leaves the groups untouched.
    const std::optional<int> reference = m_choose ? m_choose(pair) : std::optional<int>(0);
    if (!reference) {
        button->SetCheck(FALSE);
        return;
    }
    button->SetCheck(TRUE);
    // The session has to know the pressed buttons before the copying below, which sends channel
    // blocks while connected.
    PublishButtons();
    {
        std::lock_guard lock(g_csSendQueue);
        // For pair 1 (a = 2, b = 3) answer 1 puts channel 2 in channel 3's group with its
        // settings. If both already share a group, nothing is copied.
        if (*reference == 1)
            SetChannelLinkGroup(g_LinkGroup[b], a); // a takes b's group and settings
        else
            SetChannelLinkGroup(g_LinkGroup[a], b); // b takes a's
    }
    if (current == a || current == b) {
        m_form.Strip(a).SetChannelButton(true);
        m_form.Strip(b).SetChannelButton(true);
    }
}

void CChannelLinks::OnLinkAll()
{
    const int current = m_form.CurrentChannel();
    if (IsAllLinked()) {
        ResetLinkGroups();
        UncheckChannelButtonsButCurrent();
        return;
    }
    const std::optional<int> chosen = m_choose ? m_choose(-1) : std::optional<int>(0);
    // A reference outside 0..5 is treated like a cancel, so it is never used as a channel index.
    if (!chosen || *chosen < 0 || *chosen >= kLinkedChannels) {
        m_pAll->SetCheck(FALSE);
        return;
    }
    const int r = *chosen;
    m_pAll->SetCheck(TRUE);
    for (CXPButton* b : m_pairs)
        b->SetCheck(TRUE);
    PublishButtons();
    {
        std::lock_guard lock(g_csSendQueue);
        for (int& g : g_LinkGroup)
            g = r;
        CLinkSession* session = m_form.Session();
        // This call is paired with the one passing false after the loop, so no early return may
        // come between them.
        if (session)
            session->MuteLinkedChannels(r, true);
        for (int i = 0; i < kLinkedChannels; ++i) {
            // For i == r nothing is copied in the model, but the reference's own block is still
            // sent while connected, so the device gets all six channels.
            CopyChannelSettings(r, i);
            if (i == current) {
                m_form.RefreshCrossover();
                m_form.RefreshOutputPage();
            }
            m_form.Strip(i).RefreshChannelGain();
        }
        if (session)
            session->MuteLinkedChannels(r, false);
    }
    m_form.RedrawGraph(-1);
    for (int c = 0; c < kLinkedChannels; ++c)
        if (c != current)
            m_form.Strip(c).SetChannelButton(true);
}

// The :: in the first call picks the free function that resets the groups; without it this method
// would call itself without end.
void CChannelLinks::ResetLinkGroups()
{
    ::ResetLinkGroups();
    UncheckChannelButtonsButCurrent();
    for (CXPButton* b : m_pairs)
        b->SetCheck(FALSE);
    m_pAll->SetCheck(FALSE);
    PublishButtons();
}

void CChannelLinks::SetChannelLinkGroup(int group, int channel)
{
    if (channel < 0 || channel >= kLinkedChannels || group < 0 || group >= kLinkedChannels)
        return;
    if (g_LinkGroup[channel] == group)
        return;
    std::lock_guard lock(g_csSendQueue);
    g_LinkGroup[channel] = group;
    bool copied = false;
    // Each other member is copied in turn, so if their settings differ the highest-numbered one
    // decides what the channel ends up with. Joining a group with no other member copies nothing
    // and needs no refresh.
    for (int j = 0; j < kLinkedChannels; ++j) {
        if (j == channel || g_LinkGroup[j] != group)
            continue;
        CopyChannelSettings(j, channel);
        copied = true;
    }
    if (!copied)
        return;
    if (channel == m_form.CurrentChannel()) {
        m_form.RefreshCrossover();
        m_form.RefreshOutputPage();
    }
    m_form.Strip(channel).RefreshChannelGain();
    m_form.RedrawGraph(-1);
}

void CChannelLinks::CopyChannelSettings(int src, int dst)
{
    CKTV_Data& model = m_form.Model();
    if (src != dst)
        model.GetOutput(dst)->ApplyPreset(*model.GetOutput(src));
    // The model is changed even with no device; the block goes out only while connected and with a
    // session.
    if (m_form.IsConnected())
        if (CLinkSession* session = m_form.Session())
            session->SendChannelBlock(dst);
}

// All three pair buttons speak the language of the moment.
void CChannelLinks::ApplyLanguage(bool chinese)
{
    if (chinese) {
        m_pairs[0]->SetBitmaps(3340, 3340, 3340, 3341, 3341, 3341);
        m_pairs[1]->SetBitmaps(3342, 3342, 3342, 3343, 3343, 3343);
        m_pairs[2]->SetBitmaps(3340, 3340, 3340, 3341, 3341, 3341);
        m_pAll->SetBitmaps(3346, 3346, 3346, 3347, 3347, 3347);
    } else {
        m_pairs[0]->SetBitmaps(3330, 3330, 3330, 3331, 3331, 3331);
        m_pairs[1]->SetBitmaps(3332, 3332, 3332, 3333, 3333, 3333);
        m_pairs[2]->SetBitmaps(3330, 3330, 3330, 3331, 3331, 3331);
        m_pAll->SetBitmaps(3336, 3336, 3336, 3337, 3337, 3337);
    }
}
