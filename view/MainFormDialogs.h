#pragma once
// The running program's dialog host tied to the main form: the preset file commands
// show their results on the form, and the dialogs' callbacks run the form's operations.

#include <memory>

class CDialogHost;
class CKTV_Data;
class CLinkSession;
class CMivraView;

std::unique_ptr<CDialogHost> MakeMainFormDialogHost(CMivraView& view, CKTV_Data& model, CLinkSession& session);
