#pragma once

namespace engine {

class Node;

// Something that changes a node over time: started by Node::runAction, advanced by the frames,
// removed from its node when done or stopped.
class Action {
public:
    virtual ~Action() = default;

    // Binds the action to its node and takes the starting values from it.
    virtual void start(Node* target);
    // Advances by dt seconds. Returns the part of dt that was left once the action finished (0
    // while it still runs), so that a sequence can hand the rest of a frame to its next step.
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return mTarget; }
    // Stopped actions are neither advanced nor finished again; stopAllActions and clean-up mark
    // them so, which also ends a sequence in the middle of a step.
    bool isStopped() const { return mStopped; }
    void markStopped() { mStopped = true; }

protected:
    Node* mTarget = nullptr;

private:
    bool mStopped = false;
};

}  // namespace engine
