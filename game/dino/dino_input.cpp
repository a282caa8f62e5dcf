/*
 * Takes a snapshot of the axes, keys and mouse buttons and answers key queries from it. Read asks
 * the virtual input for each field; Key then looks only at the stored flags, so decisions made
 * from one snapshot agree with each other.
 */
#include "game/dino/dino_input.h"

using engine::Input;
using engine::KeyCode;

bool DinoInput::Key(KeyCode key) const {
    switch (key) {
        case KeyCode::W:
            return W;
        case KeyCode::S:
            return S;
        case KeyCode::A:
            return A;
        case KeyCode::D:
            return D;
        case KeyCode::E:
            return E;
        case KeyCode::Space:
            return Space;
        case KeyCode::LeftShift:
            return LeftShift;
        case KeyCode::LeftControl:
            return LeftControl;
        case KeyCode::LeftArrow:
            return LeftArrow;
        case KeyCode::Alpha1:
            return digits[1];
        case KeyCode::Alpha2:
            return digits[2];
        case KeyCode::Alpha3:
            return digits[3];
        case KeyCode::Alpha4:
            return digits[4];
        case KeyCode::Alpha5:
            return digits[5];
        case KeyCode::Alpha6:
            return digits[6];
        case KeyCode::Alpha7:
            return digits[7];
        // A key the snapshot does not hold counts as not pressed. To support another key, add a
        // field, a line in Read and a case here.
        default:
            return false;
    }
}

DinoInput DinoInput::Read(float dt) {
    DinoInput in;
    in.H = Input::GetAxis("Horizontal");
    in.V = Input::GetAxis("Vertical");
    in.mouseX = Input::GetAxis("Mouse X");
    in.mouseY = Input::GetAxis("Mouse Y");
    // The caller chooses the time step; the physics step passes the fixed one.
    in.dt = dt;
    in.W = Input::GetKey(KeyCode::W);
    in.S = Input::GetKey(KeyCode::S);
    in.A = Input::GetKey(KeyCode::A);
    in.D = Input::GetKey(KeyCode::D);
    in.E = Input::GetKey(KeyCode::E);
    in.Space = Input::GetKey(KeyCode::Space);
    in.LeftShift = Input::GetKey(KeyCode::LeftShift);
    in.LeftControl = Input::GetKey(KeyCode::LeftControl);
    in.LeftArrow = Input::GetKey(KeyCode::LeftArrow);
    static constexpr KeyCode kDigits[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                                          KeyCode::Alpha5, KeyCode::Alpha6, KeyCode::Alpha7};
    // kDigits starts at 0 while digits is indexed by the key's own number: n = 3 reads kDigits[2],
    // Alpha3, into digits[3].
    for (int n = 1; n <= 7; ++n) in.digits[static_cast<size_t>(n)] = Input::GetKey(kDigits[n - 1]);
    in.mouse0 = Input::GetMouseButton(0);
    in.mouse1 = Input::GetMouseButton(1);
    return in;
}
