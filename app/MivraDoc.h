#pragma once
// The program's document: it owns the parameter model for the whole run. It has no file
// of its own; presets travel as device images through their own file commands.

#include <string>

#include "model/KTV_Data.h"

class CMivraDoc {
public:
    CMivraDoc() = default;
    CMivraDoc(const CMivraDoc&) = delete;
    CMivraDoc& operator=(const CMivraDoc&) = delete;

    // A new document has an empty title.
    bool OnNewDocument();
    const std::string& GetTitle() const { return m_title; }

    CKTV_Data& GetModel() { return m_model; }
    const CKTV_Data& GetModel() const { return m_model; }

private:
    CKTV_Data m_model;
    std::string m_title = "R4M-T";
};
