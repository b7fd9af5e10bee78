/* Failed log-on attempts per typed user name, also names that are no user, so that guessing
   is slowed down across restarts of the program and no answer tells a known name from an
   unknown one. A successful log-on removes the name's row. */

CREATE TABLE TBL_LOGON_FAILURES (
  LF_IDENT VARCHAR(64) NOT NULL,
  LF_COUNT INTEGER NOT NULL,
  LF_LAST TIMESTAMP NOT NULL,
  CONSTRAINT PK_TBL_LOGON_FAILURES PRIMARY KEY (LF_IDENT)
);
