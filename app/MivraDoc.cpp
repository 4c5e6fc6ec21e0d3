/*
 * Resets the title for a new document, leaves the model untouched and always succeeds.
 */
#include "app/MivraDoc.h"

bool CMivraDoc::OnNewDocument()
{
    m_title.clear();
    return true;
}
