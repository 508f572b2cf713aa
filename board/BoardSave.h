#pragma once
// The saved state of a board ("Board/currBoard.vrn", or "Board/prevBoard.vrn" for the previous
// move). So far it only knows its document and which of the two it is; reading and writing the
// board's members come with the save format.

#include <string>
#include <vector>

#include "core/persistence/ISerializable.h"

class BoardSave final : public ISerializable {
public:
    /// `previous` selects the previous-move document; `cache` keeps it in the cache archive.
    BoardSave(bool previous, bool cache);

    const std::string& GetDocumentName() const { return msDocument; }
    bool IsPrevious() const { return mbPrevious; }
    bool IsInCache() const { return mbCache; }

    /// 0 loaded, 1 no document, 3 unreadable. Reads nothing yet: 1.
    int Load() override { return 1; }
    /// Writes nothing yet; 0, as every save of the document.
    int Save() override { return 0; }
    void AddInAppDefinitionID(int id) { mvBoughtInApps.push_back(id); }
    const std::vector<int>& GetBoughtInApps() const { return mvBoughtInApps; }

private:
    std::string msDocument;
    bool mbPrevious;
    bool mbCache;
    std::vector<int> mvBoughtInApps;
};
