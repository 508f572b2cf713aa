#pragma once
// A scripted dialog: the lines that workers speak to the player, in file order.

#include <string>
#include <vector>

class DialogDefinition {
public:
    struct DialogPart {
        int miSpeaker = 0;   // entity id of the worker whose picture is the talking head
        int miPosition = 1;  // 1 left edge, 2 bottom left of centre, 3 bottom right of centre, 4 right edge
        std::string msTextKey;
        std::string msPicture;  // extra building picture above the text; empty for none
        float mfPictureScale = 1.f;
        bool mbShowOnce = false;
        bool mbLightBubble = false;  // the second speech-bubble style
    };

    explicit DialogDefinition(int id) : miID(id) {}

    void addDialogPart(int speaker, int position, std::string textKey, std::string picture, float pictureScale,
                       bool showOnce, bool lightBubble);

    int GetID() const { return miID; }
    const std::vector<DialogPart>& GetParts() const { return mvParts; }

private:
    int miID;
    std::vector<DialogPart> mvParts;
};
