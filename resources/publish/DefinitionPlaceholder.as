// The init action of "__Packages.__KVPresentationDefinition" until the publisher writes the
// presentation's own definition block into it; a movie without one plays nothing.
_global.__KVPresentationDefinitionPending = true;
