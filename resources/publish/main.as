// The published movie's frame script: the runtime starts once every class is defined.
__KVPublishPlayer.main(this);
