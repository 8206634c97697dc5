// Empty polymorphic roots: most scene, game and effect classes derive from one of
// them so that they can be deleted through a base pointer.
#pragma once

class CObjectBase {
public:
    virtual ~CObjectBase() = default;
};

class CPolymorphicBase {
public:
    virtual ~CPolymorphicBase() = default;
};
