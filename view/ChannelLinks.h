#pragma once
// The channel-pair link buttons (CH1/CH2, CH3/CH4, CH5/CH6) and the hidden link-all
// button. Linking asks which channel is the reference, copies its settings to the others
// (a batch to the device while connected) and puts them in one link group.

#include <QObject>

#include <array>
#include <functional>
#include <optional>

class CXPButton;
class IMainForm;

inline constexpr int kChannelPairs = 3;

class CChannelLinks : public QObject {
    Q_OBJECT
public:
    // Asks for the reference channel: for a pair (0..2) the answer is 0 (its first
    // channel) or 1 (its second); for all channels (pair -1) a channel 0..5. nullopt:
    // cancelled.
    using ReferenceChooser = std::function<std::optional<int>(int pair)>;

    explicit CChannelLinks(IMainForm& form);
    void SetReferenceChooser(ReferenceChooser chooser) { m_choose = std::move(chooser); }

    void OnPairLink(int pair);
    void OnLinkAll();
    void ResetLinkGroups();
    void SetChannelLinkGroup(int group, int channel);
    void CopyChannelSettings(int src, int dst);

    bool IsPairLinked(int pair) const;
    bool IsAllLinked() const;
    // The pair a channel belongs to.
    static int PairOf(int channel) { return channel / 2; }
    void ApplyLanguage(bool chinese);

    CXPButton* PairButton(int pair) const { return m_pairs[static_cast<size_t>(pair)]; }
    CXPButton* AllButton() const { return m_pAll; }

private:
    // Tells the session which buttons are pressed (the last channel of a pressed pair ends
    // a batch).
    void PublishButtons();
    void UncheckChannelButtonsButCurrent();

    IMainForm& m_form;
    std::array<CXPButton*, kChannelPairs> m_pairs{};
    CXPButton* m_pAll = nullptr;
    ReferenceChooser m_choose;
};
